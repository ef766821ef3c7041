#pragma once
// The system's side of the batch tool's outputs, one implementation for
// POSIX systems and one for Windows. A path is opened as the shell's `>`
// opens it, the system resolving every link, but nothing is truncated: what
// the open reached decides how the output gets there.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace landscape::output_system {

enum class Route {
    // Written as it comes: standard output under any name, a device, a pipe.
    Stream,
    // Written into a temporary file beside the file, which takes the file's
    // place once every output is complete.
    Replacement,
    // Kept until every output is complete, then written into the file itself,
    // as `>` does: where a new file could not keep the file's owner or its
    // other hard links, or its folder takes no new file.
    InPlace,
};

// One output, opened. Destroyed before place() succeeded, it leaves nothing
// behind: its temporary is removed, and so is a file that its open made.
class Opened {
public:
    virtual ~Opened() = default;

    virtual Route route() const = 0;
    // Standard output under any of its names, or a file that is standard output.
    virtual bool standardOutput() const = 0;
    // The null device, which may take any number of outputs.
    virtual bool nullDevice() const = 0;
    virtual bool terminal() const = 0;
    // Whether the two reach one file, or one place where a file is to be.
    virtual bool samePlace(const Opened& other) const = 0;

    // Stream and Replacement: the bytes written now. Nothing, or the reason.
    virtual std::optional<std::string> write(std::string_view bytes) = 0;
    // Replacement: the temporary flushed to the disk. InPlace: whether the
    // file can take `size` bytes (asked of every output before any is placed).
    virtual std::optional<std::string> complete(std::size_t size) = 0;
    // Replacement: the temporary in the file's place. InPlace: `bytes`
    // written into the file, flushed to the disk.
    virtual std::optional<std::string> place(std::string_view bytes) = 0;
};

// "-", or a name of one of the descriptors the process was started with
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N): that descriptor, written at its
// own position. Asked of every output before any file is opened, so that no
// descriptor the tool opens itself passes for one. Nothing, with `reason`
// empty, when `path` names no descriptor.
std::unique_ptr<Opened> openDescriptor(const std::string& path, std::string& reason);

// The place `path` names, or nothing with `reason` set.
std::unique_ptr<Opened> openPath(const std::string& path, std::string& reason);

}  // namespace landscape::output_system
