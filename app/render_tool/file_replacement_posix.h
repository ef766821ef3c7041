#pragma once
// A regular file written whole or not at all: through a temporary file
// beside it that then takes its place, or, where a new file could not keep
// what the file is, in place once every output is complete.
#ifndef _WIN32

#include <sys/stat.h>

#include <memory>
#include <string>

#include "app/render_tool/output_system.h"

namespace landscape::output_system {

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
