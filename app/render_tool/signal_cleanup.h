#pragma once
// Files the batch tool has made and not yet put in place (a named temporary,
// the target a dangling link led to), removed when a signal ends the
// process: SIGINT, SIGTERM, SIGHUP, SIGQUIT and the others whose default
// action ends it. The process then ends by that signal, as it would have.
// POSIX systems only.
#ifndef _WIN32

#include <sys/types.h>

#include <string>

namespace landscape::signal_cleanup {

// Catches the ending signals; one that was ignored at the start stays
// ignored. Once per process is enough; more calls change nothing.
void install();

// `name` in the folder open as `folder`, removed by a signal only while that
// name is still the file (`device`, `file`): a number for forget(), or -1
// when every place is taken (the file is then not covered).
int remember(int folder, const std::string& name, dev_t device, ino_t file);
// The entry no longer the file's, and `entry` made -1: remember() may hand
// the same number out again, and a second forget() must not drop that.
void forget(int& entry);

}  // namespace landscape::signal_cleanup

#endif
