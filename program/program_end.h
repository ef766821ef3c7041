#pragma once
// How a run ended, and the end itself: runProgram gives the end back to the
// entry point once the display has been given back.

#include <optional>
#include <string>
#include <utility>

namespace landscape {

class RunState;

struct ProgramEnd {
    enum class Kind {
        Normal,     // a key after the picture
        Break,      // the break request was acted on
        ErrorStop,  // a failed check wrote its stop line
    };
    // What only an error stop has.
    struct Stop {
        int errorNumber = 0;
        std::string line;  // the stop line as the screen shows it
    };

    Kind kind = Kind::Normal;
    std::optional<Stop> stop;   // set for an error stop, and only for one
    bool pictureShown = false;  // the graphics screen was showing at the end

    static ProgramEnd of(Kind kind) {
        ProgramEnd end;
        end.kind = kind;
        return end;
    }
    static ProgramEnd stoppedWith(Stop stop) {
        ProgramEnd end = of(Kind::ErrorStop);
        end.stop = std::move(stop);
        return end;
    }
};

// Gives the display back in its start mode; `end` comes back completed
// with whether the picture was showing.
ProgramEnd endProgram(RunState& run, ProgramEnd end);

}  // namespace landscape
