#include "app/command_line/answer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace landscape {

bool writeAnswer(std::string_view program, std::string_view option, std::string_view text) {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written) return true;
    const std::string line = std::string(program) + ": cannot write " + std::string(option) +
                             " to standard output: " + std::strerror(errno ? errno : EIO) + "\n";
    std::fputs(line.c_str(), stderr);
    return false;
}

}  // namespace landscape
