#pragma once
// The text that --help or --version asks for, on standard output.

#include <string_view>

namespace landscape {

// `text`, the answer to `option`, written on standard output: true, or
// false once a line on standard error, "PROGRAM: cannot write OPTION to
// standard output: REASON", has told why the write failed (a full device,
// a closed stream, a closed pipe: that one fails the write rather than
// ending the process by SIGPIPE).
bool writeAnswer(std::string_view program, std::string_view option, std::string_view text);

}  // namespace landscape
