// Output files on POSIX systems. Every path is opened by the system, links
// and all, with the flags the shell's `>` uses (but no truncation), so that
// every rule the kernel applies to `>` applies here too (on Linux
// fs.protected_symlinks, protected_regular and protected_fifos among them);
// what the open reached decides the rest.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "app/render_tool/file_replacement_posix.h"
#include "app/render_tool/output_posix_common.h"
#include "app/render_tool/output_set.h"
#include "app/render_tool/output_system.h"
#include "app/render_tool/signal_cleanup.h"

namespace landscape {
namespace output_system {
namespace {

std::optional<Identity> nullDeviceIdentity() {
    struct stat status {};
    if (::stat("/dev/null", &status) != 0) return std::nullopt;
    return identityOf(status);
}

// Standard output's file, when it is a regular one.
std::optional<Identity> standardOutputFile() {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return identityOf(status);
}

// The number N when `path` is a name the system gives descriptor N of the
// process itself.
std::optional<int> descriptorNamed(std::string_view path) {
    if (path == "/dev/stdin") return STDIN_FILENO;
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    const std::string ownProcess = "/proc/" + decimal(::getpid()) + "/fd/";
    for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (!path.starts_with(folder)) continue;
        const std::string_view number = path.substr(folder.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
        if (error == std::errc() && end == number.data() + number.size() && !number.empty() && number[0] != '+' &&
            fd >= 0)
            return fd;
    }
    return std::nullopt;
}

// A descriptor written as it comes.
class Stream final : public PosixOutput {
public:
    Stream(int fd, bool owned) : fd_(fd), owned_(owned) {
        file_ = identityOfDescriptor(fd);
        nullDevice_ = file_ && file_ == nullDeviceIdentity();
#ifndef __EMSCRIPTEN__
        terminal_ = ::isatty(fd) == 1;
#endif  // under node every standard stream passes for a terminal
    }
    ~Stream() override {
        if (owned_) ::close(fd_);
    }
    Route route() const override { return Route::Stream; }
    bool standardOutput() const override { return fd_ == STDOUT_FILENO; }
    bool nullDevice() const override { return nullDevice_; }
    bool terminal() const override { return terminal_; }
    std::optional<std::string> write(std::string_view bytes) override { return writeFully(fd_, bytes); }
    std::optional<std::string> complete(std::size_t) override { return std::nullopt; }
    std::optional<std::string> place(std::string_view) override { return std::nullopt; }

private:
    int fd_;
    bool owned_;
    bool nullDevice_ = false;
    bool terminal_ = false;
};

// Nothing at all at `path`, not even a dangling link, and a name that a new
// file can take.
bool namesNothing(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 || errno != ENOENT) return false;
    const std::string name = splitPath(path).second;
    return !name.empty() && name != "." && name != "..";
}

std::string openFailure(int error, const std::string& path, bool exists) {
    // The file's own mode forbids the write (for root, nothing does).
    if (error == EACCES && exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return "the file is read-only";
    return reasonOf(error);
}

}  // namespace

std::unique_ptr<Opened> openDescriptor(const std::string& path, std::string& reason) {
    const std::optional<int> fd = path == "-" ? STDOUT_FILENO : descriptorNamed(path);
    if (!fd) return nullptr;
    if (::fcntl(*fd, F_GETFD) == -1) {
        reason = reasonOf(errno);
        return nullptr;
    }
    return std::make_unique<Stream>(*fd, false);
}

std::unique_ptr<Opened> openPath(const std::string& path, std::string& reason) {
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && namesNothing(path)) return openNewFile(path, reason);
    // As `>` opens it (a dangling link gets its file made), but not truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = openFailure(errno, path, exists);
        return nullptr;
    }
    struct stat reached {};
    if (::fstat(fd, &reached) != 0) {
        reason = reasonOf(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(reached.st_mode)) return std::make_unique<Stream>(fd, true);
    // A file that standard output writes to is written there, at its place.
    if (standardOutputFile() == identityOf(reached)) {
        ::close(fd);
        return std::make_unique<Stream>(STDOUT_FILENO, false);
    }
    return openRegularFile(fd, reached, path, !exists, reason);
}

}  // namespace output_system

void prepareOutputs() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // Read-only, so that a write to it fails with EBADF as on the closed stream.
        const int fd = ::open("/dev/null", O_RDONLY);
        if (fd >= 0 && fd != stream) {
            ::dup2(fd, stream);
            ::close(fd);
        }
    }
    signal_cleanup::install();
}

}  // namespace landscape

#endif
