#ifndef _WIN32

#include "app/render_tool/output_posix_common.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace landscape::output_system {

std::string reasonOf(int error) { return std::strerror(error); }

std::string decimal(long long value) {
    char digits[24];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

Identity identityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

std::optional<Identity> identityOfDescriptor(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<std::string> writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return reasonOf(written == 0 ? EIO : errno);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

void closeQuietly(int& fd) {
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace landscape::output_system

#endif
