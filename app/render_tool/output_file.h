#pragma once
// Where the batch tool's outputs go. A file is written whole or not at all:
// into a new file beside it, flushed to the disk, then renamed over it, so
// that a failure part-way (a full disk, a size limit) leaves the old file
// as it was. An existing file keeps its mode. A path that names no regular
// file (a device, a pipe) is written directly, since nothing can be renamed
// over it. Paths are UTF-8 on every system.

#include <optional>
#include <string>
#include <string_view>

namespace landscape {

// Each returns nothing when every byte was written, else the reason in the
// system's words.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);
std::optional<std::string> writeStandardOutput(std::string_view bytes);

// Whether two paths name one file: the same file when both exist, else the
// same place once the folders are resolved.
bool sameFile(const std::string& first, const std::string& second);

// Before anything is written: a write to a closed pipe or beyond the size
// limit fails with a reason (EPIPE, EFBIG) instead of ending the process by
// a signal, and a standard stream that was closed stays closed (no file the
// tool opens takes its number), so writing to it fails too.
void prepareOutputs();

}  // namespace landscape
