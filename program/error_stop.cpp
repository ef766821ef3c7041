#include "program/error_stop.h"

#include "numbers/format_number.h"
#include "program/run_state.h"

namespace landscape {

ProgramEnd stopWithError(RunState& run, ErrorNumber number) {
    if (const auto pending = run.faults.take()) number = *pending;
    Console& console = run.console;
    console.printLineEnd();
    const std::string line = "Error" + formatNumber(static_cast<int>(number)) + " at pgm-ctr:" +
                             formatNumber(stopLocation);
    console.writeText(line);
    return ProgramEnd::stoppedWith({static_cast<int>(number), line.substr(0, line.find_last_not_of(' ') + 1)});
}

}  // namespace landscape
