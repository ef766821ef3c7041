// landscape: grows a random fractal landscape and draws it, on an
// interactive terminal. For batch use there is landscape-render.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/command_line/answer.h"
#include "app/command_line/landscape_options.h"
#include "numbers/extended.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "terminal/abilities/detect.h"
#include "terminal/abilities/local_facts.h"
#include "terminal/abilities/start_check.h"
#include "terminal/bytes/tty.h"
#include "terminal/terminal_platform.h"

namespace {

// The answer's text on standard output; a write that fails makes the status 1.
int give(const landscape::CommandLineAnswer& answer) {
    if (!answer.error.empty()) std::fprintf(stderr, "%s\n", answer.error.c_str());
    if (answer.output.empty()) return answer.status;
    return landscape::writeAnswer("landscape", answer.option, answer.output) ? answer.status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    landscape::prepareExtendedArithmetic();
    // Answered before anything looks at the terminal, so that they work anywhere.
    if (const auto answer = landscape::answerLandscapeCommandLine(argc, argv)) return give(*answer);
    namespace terminal = landscape::terminal;
    if (const auto refusal = terminal::startRefusal(terminal::readStartFacts())) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 0;
    }
    const terminal::EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
    const terminal::DetectionPlan plan = terminal::planDetection(environment, terminal::readLocalFacts(environment));
    // The platform shows the plan's warning once the terminal is given back:
    // written now, the first clear would wipe it.
    terminal::TerminalPlatform platform(plan);
    if (!platform.ready()) {
        if (!plan.warning.empty()) std::fprintf(stderr, "%s\n", plan.warning.c_str());
        std::fprintf(stderr, "landscape: cannot put the terminal into raw mode\n");
        return 1;
    }
    try {
        auto run = std::make_unique<landscape::RunState>(platform);
        landscape::runProgram(*run);  // every end of the program is status 0
    } catch (const std::exception& failure) {
        terminal::restoreTerminal();
        std::fprintf(stderr, "landscape: %s\n", failure.what());
        return 1;
    }
    return 0;
}
