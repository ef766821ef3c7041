#ifndef _WIN32

#include "app/render_tool/file_replacement_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "app/render_tool/output_posix_common.h"
#include "app/render_tool/signal_cleanup.h"

namespace landscape::output_system {
namespace {

std::string descriptorEntry(std::string_view descriptors, int fd) {
    return std::string(descriptors) + "/" + decimal(fd);
}

// A regular file found in its folder: the folder stays open, so that the
// file is replaced where it lay however the path's links change meanwhile.
struct FilePlace {
    int folder = -1;
    std::string name;
};

// Where the file open as `fd` lies, checked to be that file: from the
// system's own record of the descriptor where it keeps one (Linux's /proc),
// else from the path with its links resolved.
std::optional<FilePlace> placeOf(int fd, const struct stat& reached, const std::string& path) {
    std::string where;
    char link[PATH_MAX + 1];
    const ssize_t length = ::readlink(descriptorEntry(ownDescriptors, fd).c_str(), link, PATH_MAX);
    if (length > 0 && link[0] == '/') {
        where.assign(link, static_cast<std::size_t>(length));
    } else if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        where = resolved;
        std::free(resolved);
    } else {
        return std::nullopt;
    }
    auto [folderPath, name] = splitPath(where);
    FilePlace place{::open(folderPath.c_str(), folderFlags), std::move(name)};
    struct stat there {};
    if (place.folder >= 0 && ::fstatat(place.folder, place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(there) == identityOf(reached))
        return place;
    closeQuietly(place.folder);
    return std::nullopt;
}

// The folder itself refuses a new file: the file may still be written in place.
bool folderRefuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A temporary file in `folder`: unnamed where the file system allows it
// (O_TMPFILE) and it can be named later, so that nothing is left behind
// whatever ends the process, else hidden, named after the file and this
// process.
struct Temporary {
    int fd = -1;
    std::string name;  // empty while it has none
    int cleanupEntry = -1;
};

int openUnnamed(int folder, mode_t mode) {
#ifdef O_TMPFILE
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        if (unnamedFileCanBeNamed(fd)) return fd;
        ::close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fd;  // not every file system or kernel has unnamed files
    }
#else
    (void)folder;
    (void)mode;
#endif
    errno = EOPNOTSUPP;
    return -1;
}

std::string temporaryName(const std::string& name, int attempt) {
    // Room for the additions within the system's limit on a name's length.
    return "." + name.substr(0, 200) + "." + decimal(::getpid()) + "-" + decimal(attempt) + ".part";
}

void rememberForSignals(int folder, Temporary& temporary) {
    struct stat status {};
    if (::fstat(temporary.fd, &status) == 0)
        temporary.cleanupEntry = signal_cleanup::remember(folder, temporary.name, status.st_dev, status.st_ino);
}

// Gives the unnamed file open as `fd` the name `name` in `folder`: through
// /proc, or with the privilege to link a descriptor.
bool linkUnnamed(int fd, int folder, const std::string& name) {
    if (::linkat(AT_FDCWD, descriptorEntry(ownDescriptors, fd).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
#ifdef AT_EMPTY_PATH
    if (errno != EEXIST) return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
#endif
    return false;
}

// A hidden name for `temporary`: a new file made under it, or the unnamed
// one given it. 0, or the error.
int nameTemporary(int folder, const std::string& name, Temporary& temporary, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = temporaryName(name, attempt);
        bool named = false;
        if (temporary.fd < 0) {
            temporary.fd = ::openat(folder, temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            named = temporary.fd >= 0;
        } else {
            named = linkUnnamed(temporary.fd, folder, temporary.name);
        }
        if (named) {
            rememberForSignals(folder, temporary);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temporary.name.clear();
    return error;
}

// 0, or the error.
int openTemporary(int folder, const std::string& name, Temporary& temporary, mode_t mode) {
    temporary.fd = openUnnamed(folder, mode);
    if (temporary.fd >= 0) return 0;
    if (errno != EOPNOTSUPP) return errno;
    return nameTemporary(folder, name, temporary, mode);
}

void removeTemporary(int folder, Temporary& temporary) {
    closeQuietly(temporary.fd);
    if (temporary.name.empty()) return;
    ::unlinkat(folder, temporary.name.c_str(), 0);
    signal_cleanup::forget(temporary.cleanupEntry);
    temporary.name.clear();
}

// The temporary's owner and mode made the file's: false when the owner
// cannot be given (the file is then written in place instead).
bool takeOwnerAndMode(int fd, const struct stat& file) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    if ((mine.st_uid != file.st_uid || mine.st_gid != file.st_gid) && ::fchown(fd, file.st_uid, file.st_gid) != 0)
        return false;
    return ::fchmod(fd, file.st_mode & 07777) == 0;
}

// A file the open made through a dangling link: removed again unless it
// was written.
struct MadeByOpen {
    bool made = false;
    Identity file;
    int cleanupEntry = -1;
};

void removeMadeFile(int folder, const std::string& name, MadeByOpen& made) {
    if (!made.made) return;
    struct stat there {};
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && identityOf(there) == made.file)
        ::unlinkat(folder, name.c_str(), 0);
    signal_cleanup::forget(made.cleanupEntry);
    made.made = false;
}

// A regular file, or the place for a new one, and its temporary beside it.
class Replacement final : public PosixOutput {
public:
    // An existing file (or one that the open made, `made`).
    Replacement(FilePlace place, Temporary temporary, const struct stat& file, MadeByOpen made)
        : folder_(place.folder), name_(std::move(place.name)), temporary_(std::move(temporary)), made_(made) {
        file_ = identityOf(file);
        setPlace();
    }
    // A new file: nothing at the name yet.
    Replacement(int folder, std::string name, Temporary temporary)
        : folder_(folder), name_(std::move(name)), temporary_(std::move(temporary)) {
        setPlace();
    }
    ~Replacement() override {
        removeTemporary(folder_, temporary_);
        removeMadeFile(folder_, name_, made_);
        closeQuietly(folder_);
    }

    Route route() const override { return Route::Replacement; }
    bool standardOutput() const override { return false; }
    bool nullDevice() const override { return false; }
    bool terminal() const override { return false; }
    std::optional<std::string> write(std::string_view bytes) override { return writeFully(temporary_.fd, bytes); }
    std::optional<std::string> complete(std::size_t) override {
        if (::fsync(temporary_.fd) != 0) return reasonOf(errno);
        return std::nullopt;
    }
    std::optional<std::string> place(std::string_view) override {
        if (newFile() && temporary_.name.empty() && linkNewFile()) return finished();
        if (temporary_.name.empty()) {
            if (const int error = nameTemporary(folder_, name_, temporary_, 0)) return reasonOf(error);
        }
        if (::renameat(folder_, temporary_.name.c_str(), folder_, name_.c_str()) != 0) return reasonOf(errno);
        return finished();
    }

private:
    // Nothing lay at the name when it was opened.
    bool newFile() const { return !file_; }
    void setPlace() {
        if (const auto folder = identityOfDescriptor(folder_)) place_ = PlaceKey{*folder, name_};
    }
    // The unnamed temporary given the new file's name directly: no other
    // name ever shows. False where something took the name meanwhile.
    bool linkNewFile() { return linkUnnamed(temporary_.fd, folder_, name_); }
    std::optional<std::string> finished() {
        signal_cleanup::forget(temporary_.cleanupEntry);
        signal_cleanup::forget(made_.cleanupEntry);
        temporary_.name.clear();
        made_.made = false;
        const int fd = std::exchange(temporary_.fd, -1);
        if (::close(fd) != 0) return reasonOf(errno);
        return std::nullopt;
    }

    int folder_;
    std::string name_;
    Temporary temporary_;
    MadeByOpen made_;
};

// A file written into itself once every output is complete.
class InPlace final : public PosixOutput {
public:
    InPlace(int fd, const struct stat& file, std::optional<FilePlace> place, MadeByOpen made) : fd_(fd), made_(made) {
        file_ = identityOf(file);
        if (place) {
            folder_ = place->folder;
            name_ = std::move(place->name);
            if (const auto folder = identityOfDescriptor(folder_)) place_ = PlaceKey{*folder, name_};
        }
    }
    ~InPlace() override {
        closeQuietly(fd_);
        if (folder_ >= 0) removeMadeFile(folder_, name_, made_);
        closeQuietly(folder_);
    }

    Route route() const override { return Route::InPlace; }
    bool standardOutput() const override { return false; }
    bool nullDevice() const override { return false; }
    bool terminal() const override { return false; }
    std::optional<std::string> write(std::string_view) override { return std::nullopt; }
    // Room asked for before the file is touched: a full disk or a size limit
    // then leaves it as it was.
    std::optional<std::string> complete(std::size_t size) override {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
            return reasonOf(EFBIG);
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
        if (size > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
            (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
            return reasonOf(errno);
#endif
        return std::nullopt;
    }
    // Written over from the start, then cut to its new length.
    std::optional<std::string> place(std::string_view bytes) override {
        if (::lseek(fd_, 0, SEEK_SET) != 0) return reasonOf(errno);
        if (auto failure = writeFully(fd_, bytes)) return failure;
        if (::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd_) != 0) return reasonOf(errno);
        made_.made = false;
        signal_cleanup::forget(made_.cleanupEntry);
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) return reasonOf(errno);
        return std::nullopt;
    }

private:
    int fd_;
    int folder_ = -1;
    std::string name_;
    MadeByOpen made_;
};

}  // namespace

bool unnamedFileCanBeNamed(int fd, std::string_view descriptors) {
    struct stat entry {};
    return ::fstatat(AT_FDCWD, descriptorEntry(descriptors, fd).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

std::unique_ptr<Opened> openNewFile(const std::string& path, std::string& reason) {
    auto [folderPath, name] = splitPath(path);
    const int folder = ::open(folderPath.c_str(), folderFlags);
    if (folder < 0) {
        reason = reasonOf(errno);
        return nullptr;
    }
    Temporary temporary;
    // 0666 less the umask: the mode a new file would have had anyway.
    if (const int error = openTemporary(folder, name, temporary, 0666)) {
        ::close(folder);
        reason = folderRefuses(error) ? "cannot make a file in the folder " + folderPath + ": " + reasonOf(error)
                                      : reasonOf(error);
        return nullptr;
    }
    return std::make_unique<Replacement>(folder, std::move(name), std::move(temporary));
}

// Replaced through a temporary beside it where that keeps what the file is
// (its owner, its mode, its one name), else written in place.
std::unique_ptr<Opened> openRegularFile(int fd, const struct stat& file, const std::string& path, bool madeByOpen,
                                        std::string& reason) {
    MadeByOpen made{madeByOpen, identityOf(file)};
    std::optional<FilePlace> place = placeOf(fd, file, path);
    if (place && made.made)
        made.cleanupEntry = signal_cleanup::remember(place->folder, place->name, file.st_dev, file.st_ino);
    if (!place || file.st_nlink != 1) return std::make_unique<InPlace>(fd, file, std::move(place), made);
    Temporary temporary;
    const int error = openTemporary(place->folder, place->name, temporary, 0600);
    if (error == 0 && takeOwnerAndMode(temporary.fd, file)) {
        ::close(fd);
        return std::make_unique<Replacement>(std::move(*place), std::move(temporary), file, made);
    }
    removeTemporary(place->folder, temporary);
    if (error == 0 || folderRefuses(error)) return std::make_unique<InPlace>(fd, file, std::move(place), made);
    removeMadeFile(place->folder, place->name, made);
    ::close(place->folder);
    ::close(fd);
    reason = reasonOf(error);
    return nullptr;
}

}  // namespace landscape::output_system

#endif
