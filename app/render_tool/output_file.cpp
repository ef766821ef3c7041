#include "app/render_tool/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace landscape {

std::optional<std::string> writeStandardOutput(std::string_view bytes) {
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    // What stdio kept back fails only now, a full device or a closed pipe too.
    if (std::fflush(stdout) == 0 && written) return std::nullopt;
    const int reason = errno;
    std::clearerr(stdout);
    return reason != 0 ? std::strerror(reason) : "write failed";
}

}  // namespace landscape
