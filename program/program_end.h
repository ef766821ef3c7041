#pragma once
// How a run ended: runProgram gives it back to the entry point.

#include <string>

namespace landscape {

struct ProgramEnd {
    enum class Kind {
        Normal,     // a key after the picture
        Break,      // the break request was acted on
        ErrorStop,  // a failed check wrote its stop line
    };
    Kind kind = Kind::Normal;
    int errorNumber = 0;    // ErrorStop only
    std::string stopLine;   // ErrorStop only: the stop line as the screen shows it
    bool pictureShown = false;  // the graphics screen was showing at the end

    static ProgramEnd of(Kind kind) {
        ProgramEnd end;
        end.kind = kind;
        return end;
    }
};

}  // namespace landscape
