#include "terminal/abilities/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace landscape::terminal {
namespace {

constexpr int legacyMagic = 0432;     // numbers of 16 bits
constexpr int extendedMagic = 01036;  // numbers of 32 bits
constexpr std::size_t headerBytes = 12;
constexpr int backColourEraseIndex = 28;  // the booleans' order is fixed by the format
// An entry is a few kilobytes; more than this is no entry.
constexpr std::size_t largestEntry = 64 * 1024;
constexpr const char* systemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The casts keep bytes above 0x7F from being sign-extended. Bytes 1A 01 give 0x011A, which is
// octal 0432. The caller must make sure that `at + 1` is inside the view.
int littleEndianShort(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// A terminal name as a file name: no folders, nothing hidden.
bool plainName(std::string_view term) {
    if (term.empty() || term.size() > 255 || term.front() == '.') return false;
    for (char c : term) {
        if (c == '/' || c == '\0') return false;
    }
    return true;
}

// A regular file only: an entry that is a folder, a FIFO or a device (one
// planted in ~/.terminfo, say) is no entry, and opening or reading a FIFO
// or a terminal would wait for ever. Opened without waiting, then checked.
std::optional<std::string> readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace(largestEntry + 1, '\0');
        std::size_t size = 0;
        while (size < bytes->size()) {
            const ssize_t count = ::read(fd, bytes->data() + size, bytes->size() - size);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            size += static_cast<std::size_t>(count);
        }
        bytes->resize(size);
        if (size > largestEntry) bytes.reset();
    }
    ::close(fd);
    return bytes;
}

void addSystemFolders(std::vector<std::string>& folders) {
    for (const char* folder : systemFolders) folders.emplace_back(folder);
}

}  // namespace

std::optional<bool> backColourEraseInEntry(std::string_view entry) {
    if (entry.size() < headerBytes) return std::nullopt;
    const int magic = littleEndianShort(entry, 0);
    if (magic != legacyMagic && magic != extendedMagic) return std::nullopt;
    const std::size_t namesBytes = static_cast<std::size_t>(littleEndianShort(entry, 2));
    const int booleans = littleEndianShort(entry, 4);
    if (booleans >= 0x8000) return std::nullopt;  // negative counts mark a broken entry
    // The names follow the header and the booleans follow the names, one byte each. With 20 bytes
    // of names and 38 booleans the entry needs 70 bytes, and the flag is at offset 60.
    if (headerBytes + namesBytes + static_cast<std::size_t>(booleans) > entry.size()) return std::nullopt;
    // An entry may store fewer booleans than the format defines. A count of 28 covers indexes 0 to
    // 27, so the flag is absent and counts as false, not unknown.
    if (booleans <= backColourEraseIndex) return false;
    return entry[headerBytes + namesBytes + backColourEraseIndex] == 1;
}

std::vector<std::string> terminfoFolders(const char* terminfo, const char* home, const char* terminfoDirs) {
    std::vector<std::string> folders;
    if (terminfo && *terminfo) folders.emplace_back(terminfo);
    if (home && *home) folders.push_back(std::string(home) + "/.terminfo");
    if (terminfoDirs && *terminfoDirs) {
        const std::string_view dirs(terminfoDirs);
        std::size_t start = 0;
        // `<=` lets a trailing colon count as an empty part: "/a:" gives /a, then the system's
        // folders.
        while (start <= dirs.size()) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            if (end == start) {
                addSystemFolders(folders);
            } else {
                folders.emplace_back(dirs.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    addSystemFolders(folders);
    return folders;
}

std::optional<bool> terminfoBackColourErase(std::string_view term, const std::vector<std::string>& folders) {
    // This also guarantees that term[0] exists below.
    if (!plainName(term)) return std::nullopt;
    char hexFolder[3];
    // For "xterm" the two subfolders tried are "x" and "78". The cast keeps the number to two
    // digits, which with the terminator fill the buffer.
    std::snprintf(hexFolder, sizeof hexFolder, "%02x", static_cast<unsigned>(static_cast<std::uint8_t>(term[0])));
    for (const std::string& folder : folders) {
        // ncurses files entries under their first letter; some systems under its hex code.
        for (const std::string& sub : {std::string(1, term[0]), std::string(hexFolder)}) {
            if (auto entry = readSmallFile(folder + "/" + sub + "/" + std::string(term))) {
                return backColourEraseInEntry(*entry);
            }
        }
    }
    return std::nullopt;
}

}  // namespace landscape::terminal
