#pragma once
// What the POSIX side of the outputs shares: a file's identity, where a file
// lies, and the base that tells two outputs' places apart.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/render_tool/output_system.h"

namespace landscape::output_system {

#ifdef O_PATH
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;  // search permission is enough
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string reasonOf(int error);
std::string decimal(long long value);
// Every byte, or the reason.
std::optional<std::string> writeFully(int fd, std::string_view bytes);
void closeQuietly(int& fd);
// A path's folder as written ("." when it has none) and its last part.
std::pair<std::string, std::string> splitPath(const std::string& path);

struct Identity {
    dev_t device = 0;
    ino_t file = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& status);
std::optional<Identity> identityOfDescriptor(int fd);

// Where a file is, or is to be: its folder's identity and its name there.
struct PlaceKey {
    Identity folder;
    std::string name;
    bool operator==(const PlaceKey&) const = default;
};

// What every output on this system tells about where it goes.
class PosixOutput : public Opened {
public:
    bool samePlace(const Opened& other) const override {
        const auto& that = static_cast<const PosixOutput&>(other);
        if (file_ && that.file_ && *file_ == *that.file_) return true;
        return place_ && that.place_ && *place_ == *that.place_;
    }

protected:
    std::optional<Identity> file_;
    std::optional<PlaceKey> place_;
};

}  // namespace landscape::output_system

#endif
