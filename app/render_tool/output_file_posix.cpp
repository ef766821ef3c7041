// Output files on POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "app/render_tool/output_file.h"
#include "app/render_tool/output_system.h"

namespace landscape {
namespace {

// Callers pass errno at once, before another call can change it.
std::string reasonOf(int error) { return std::strerror(error); }

// "out/a.png" gives "out", "a.png" gives "." and "/a.png" gives "/", where cutting at the slash
// would leave an empty name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The part folderOf leaves off. A path that ends in a slash has an empty name.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link leads to is the one to replace, not the link.
std::string fileBehind(const std::string& path) {
    struct stat link {};
    // A path that does not exist yet, or is no link, is used as given.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    // With a null buffer realpath allocates the result by malloc, hence free. It fails for a link
    // that leads nowhere, and the link's own path is then used.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

// A new file beside the target, hidden, named after it and this process.
int openTemporary(const std::string& target, std::string& name) {
    // The same folder means the same file system in the ordinary case, which rename needs. For
    // "out/a.png" in process 42 the first name tried is "out/.a.png.42-0.part".
    const std::string folder = folderOf(target);
    // Room for the additions within the system's limit on a name's length.
    const std::string stem = nameOf(target).substr(0, 200);
    char pid[24];
    const std::string process(pid, std::to_chars(pid, pid + sizeof pid, static_cast<long>(::getpid())).ptr);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char number[8];
        name = folder + "/." + stem + "." + process + "-" +
               std::string(number, std::to_chars(number, number + sizeof number, attempt).ptr) + ".part";
        // 0666 less the umask: the mode a new file would have had anyway.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already in use, and only that moves on to the next number. Any
        // other error would recur, so it goes back at once with errno for the caller to read.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

namespace output_system {

std::optional<Opened> open(const std::string& path, std::string& reason) {
    if (path == "-") return Opened{STDOUT_FILENO, "", "", true};
    Opened output;
    output.target = fileBehind(path);
    struct stat existing {};
    const bool exists = ::stat(output.target.c_str(), &existing) == 0;
    // A folder also comes this way, and opening it for writing fails with a reason. The temporary
    // name stays empty on this branch, which tells commit and abandon that there is nothing to
    // rename or remove.
    if (exists && !S_ISREG(existing.st_mode)) {
        output.fd = ::open(output.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else {
        output.fd = openTemporary(output.target, output.temporary);
        // The umask may have taken bits from the new file, so the old file's mode is set outright:
        // one with 0640 is replaced by one with 0640. The mask 07777 drops the file type from
        // st_mode.
        if (output.fd >= 0 && exists && ::fchmod(output.fd, existing.st_mode & 07777) != 0) {
            // Read before abandon, whose close and unlink may change errno.
            reason = reasonOf(errno);
            abandon(output);
            return std::nullopt;
        }
    }
    if (output.fd < 0) {
        reason = reasonOf(errno);
        return std::nullopt;
    }
    return output;
}

// One write may take only part of the bytes: what it took is cut from the front and the rest is
// tried again. An interrupted call is repeated. A write of 0 bytes sets no errno and would loop
// forever, so it counts as an input/output error.
bool writeAll(const Opened& output, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(output.fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            reason = reasonOf(written == 0 ? EIO : errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// On failure the temporary name stays in output, and so does a descriptor not yet closed, so that
// abandon can clear up. Standard output needs no step here, as writeAll hands its bytes straight
// to the system.
std::optional<std::string> commit(Opened& output) {
    if (output.standardOutput) return std::nullopt;
    // A file is renamed into place only once its bytes are on the disk.
    if (!output.temporary.empty() && ::fsync(output.fd) != 0) return reasonOf(errno);
    // The descriptor is given up before close is tried: even if close fails, abandon must not
    // close that number again.
    const int fd = std::exchange(output.fd, -1);
    if (::close(fd) != 0) return reasonOf(errno);
    if (output.temporary.empty()) return std::nullopt;
    if (::rename(output.temporary.c_str(), output.target.c_str()) != 0) return reasonOf(errno);
    return std::nullopt;
}

// Standard output is left open, since it was not opened here.
void abandon(Opened& output) {
    if (output.standardOutput) return;
    if (output.fd >= 0) ::close(std::exchange(output.fd, -1));
    if (!output.temporary.empty()) ::unlink(output.temporary.c_str());
}

}  // namespace output_system

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a = {};
    struct stat b = {};
    const bool firstExists = ::stat(first.c_str(), &a) == 0;
    const bool secondExists = ::stat(second.c_str(), &b) == 0;
    // Device and inode together name a file, so hard links, symbolic links and different spellings
    // of one path all match.
    if (firstExists && secondExists) return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (firstExists != secondExists) return false;
    // Neither file exists yet, so only the folder can be resolved: "a.png" and "./a.png" both
    // become the current folder plus "/a.png". If the folder cannot be resolved, its spelling is
    // compared instead.
    const auto resolved = [](const std::string& path) {
        const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(folderOf(path).c_str(), nullptr),
                                                                 &std::free);
        return (folder ? std::string(folder.get()) : folderOf(path)) + "/" + nameOf(path);
    };
    return resolved(first) == resolved(second);
}

void prepareOutputs() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    // Ascending order matters: open hands out the lowest free number, and the streams below this
    // one have been filled by now.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // Read-only, so that a write to it fails with EBADF as on the closed stream.
        const int fd = ::open("/dev/null", O_RDONLY);
        // As a rule fd is already the stream's own number and simply stays open. Otherwise it is
        // copied there and the spare closed.
        if (fd >= 0 && fd != stream) {
            ::dup2(fd, stream);
            ::close(fd);
        }
    }
}

}  // namespace landscape

#endif
