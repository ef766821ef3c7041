#pragma once
// Where the batch tool's outputs go. A file is written whole or not at all:
// into a new file beside it, flushed to the disk, then renamed over it, so
// that a failure part-way (a full disk, a size limit) leaves the old file
// as it was. An existing file keeps its mode. A path that names no regular
// file (a device, a pipe) is written directly, since nothing can be renamed
// over it, and so is standard output ("-"). Paths are UTF-8 on every system.

#include <optional>
#include <string>
#include <string_view>

#include "app/render_tool/output_system.h"

namespace landscape {

class OutputFile {
public:
    // Opens the place `path` names; failure() says whether that went well.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Unfinished, the new file is removed and the old one left as it was.
    ~OutputFile();

    // The reason, in the system's words, once anything has failed.
    const std::optional<std::string>& failure() const { return failure_; }

    // Nothing more is written after a failure.
    void write(std::string_view bytes);
    // Flushes everything and puts the file in its place: nothing when every
    // byte arrived, else the reason.
    std::optional<std::string> finish();

private:
    std::optional<output_system::Opened> opened_;
    std::optional<std::string> failure_;
};

// Whether two paths name one file: the same file when both exist, else the
// same place once the folders are resolved.
bool sameFile(const std::string& first, const std::string& second);

// Before anything is written: a write to a closed pipe or beyond the size
// limit fails with a reason (EPIPE, EFBIG) instead of ending the process by
// a signal, and a standard stream that was closed stays closed (no file the
// tool opens takes its number), so writing to it fails too.
void prepareOutputs();

}  // namespace landscape
