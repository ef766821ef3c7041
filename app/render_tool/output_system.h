#pragma once
// The system's side of OutputFile, one implementation for POSIX systems and
// one for Windows.

#include <optional>
#include <string>
#include <string_view>

namespace landscape::output_system {

struct Opened {
    int fd = -1;
    std::string temporary;  // empty when the target itself is written
    std::string target;
    bool standardOutput = false;
};

// The place `path` names ("-" for standard output), or nothing with `reason` set.
std::optional<Opened> open(const std::string& path, std::string& reason);
// Every byte, or false with `reason` set.
bool writeAll(const Opened& output, std::string_view bytes, std::string& reason);
// Synced, closed and renamed into place: nothing, or the reason (what is
// left is for abandon).
std::optional<std::string> commit(Opened& output);
// Closed, and the temporary file removed.
void abandon(Opened& output);

}  // namespace landscape::output_system
