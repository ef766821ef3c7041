#include "terminal/abilities/start_check.h"

#include <gtest/gtest.h>

namespace landscape::terminal {
namespace {

TEST(StartRefusal, RunsOnlyOnAnInteractiveTerminalThatHoldsTheTextWindow) {
    struct Case {
        const char* name;
        StartFacts facts;
        const char* refusalContains;  // nullptr: the program may start
    };
    const TerminalSize big{200, 60, 0, 0};
    const Case cases[] = {
        {"a usual terminal", {true, true, "xterm-256color", TerminalSize{80, 24, 0, 0}}, nullptr},
        {"larger", {true, true, "screen", big}, nullptr},
        {"size unknown", {true, true, "vt100", std::nullopt}, nullptr},
        {"input not a terminal", {false, true, "xterm", big}, "interactive terminal"},
        {"output not a terminal", {true, false, "xterm", big}, "interactive terminal"},
        {"neither", {false, false, std::nullopt, std::nullopt}, "interactive terminal"},
        {"TERM unset", {true, true, std::nullopt, big}, "TERM"},
        {"TERM empty", {true, true, "", big}, "TERM"},
        {"TERM dumb", {true, true, "dumb", big}, "TERM"},
        {"too narrow", {true, true, "xterm", TerminalSize{79, 40, 0, 0}}, "(this one is 79 x 40)"},
        {"too low", {true, true, "xterm", TerminalSize{120, 23, 0, 0}}, "(this one is 120 x 23)"},
        {"both", {true, true, "xterm", TerminalSize{70, 20, 0, 0}}, "at least 80 x 24 (this one is 70 x 20)"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal = startRefusal(c.facts);
        if (c.refusalContains == nullptr) {
            EXPECT_FALSE(refusal) << c.name << ": " << refusal.value_or("");
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_NE(refusal->find(c.refusalContains), std::string::npos) << c.name << ": " << *refusal;
        EXPECT_NE(refusal->find("landscape-render"), std::string::npos) << c.name;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace landscape::terminal
