#pragma once
// The interactive program's command line. It takes no arguments: --help and
// --version answer without touching the terminal, anything else is a usage
// error.

#include <optional>
#include <string>

namespace landscape {

struct CommandLineAnswer {
    int status = 0;
    std::string output;  // for standard output
    std::string option;  // the option that asked for it
    std::string error;   // one line for standard error, or empty
};

// What to print and the exit status, or nothing when the program is to run.
std::optional<CommandLineAnswer> answerLandscapeCommandLine(int argc, char** argv);

}  // namespace landscape
