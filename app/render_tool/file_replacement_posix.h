#pragma once
// A regular file written whole or not at all: through a temporary file
// beside it that then takes its place, or, where a new file could not keep
// what the file is, in place once every output is complete.
#ifndef _WIN32

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/render_tool/output_system.h"

namespace landscape::output_system {

// The system's record of this process's descriptors (Linux's /proc).
constexpr std::string_view ownDescriptors = "/proc/self/fd";

// Whether the unnamed file (O_TMPFILE) open as `fd` can be given a name
// through its entry among `descriptors`. Without one, only the privilege
// to link a descriptor itself could name it (CAP_DAC_READ_SEARCH before
// Linux 6.10): the temporary is then a named one instead.
bool unnamedFileCanBeNamed(int fd, std::string_view descriptors = ownDescriptors);

// A path that names nothing yet: the folder, as the path leads to it, takes
// the new file. Nothing, with `reason` set, when it cannot.
std::unique_ptr<Opened> openNewFile(const std::string& path, std::string& reason);

// The regular file that `path`, opened as `fd`, reached (`madeByOpen` when
// the open made it, through a dangling link): replaced where that keeps
// what the file is, else written in place. Takes `fd`.
std::unique_ptr<Opened> openRegularFile(int fd, const struct stat& file, const std::string& path, bool madeByOpen,
                                        std::string& reason);

}  // namespace landscape::output_system

#endif
