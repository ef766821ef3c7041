#include "program/driver.h"

#include <gtest/gtest.h>

#include "program/program_end.h"
#include "program/run_state.h"
#include "tests/support/fake_platform.h"

namespace landscape {
namespace {

using testing::FakePlatform;
using testing::InputBatch;
using testing::line;
using testing::rowText;
using testing::typed;

struct ProgramRun {
    explicit ProgramRun(std::vector<InputBatch> batches) : platform(std::move(batches)), run(platform) {
        end = runProgram(run);
    }
    std::string row(int r) const { return rowText(platform.textAtEnd, r); }
    std::string rowBeforePicture(int r) const { return rowText(platform.textBeforePicture, r); }

    FakePlatform platform;
    RunState run;
    ProgramEnd end;
};

// Seed and level count typed ahead, and one key for the final wait.
std::vector<InputBatch> answers(std::string_view seed, std::string_view levels) {
    auto keys = line(seed);
    const auto second = line(levels);
    keys.insert(keys.end(), second.begin(), second.end());
    keys.push_back(Keystroke::character('x'));
    return {{keys}};
}

TEST(DriverTest, DialogueOfAThreeLevelRun) {
    ProgramRun r(answers("1", "3"));
    EXPECT_EQ(r.end.kind, ProgramEnd::Kind::Normal);
    EXPECT_TRUE(r.end.pictureShown);
    const char* expected[] = {
        "", "", "",
        "                             VELMORANTHIQUESCARDIX",
        "                                       BY",
        "                                QUIMBERLANDOVETH",
        "",
        "                       ALGORITHM FROM PLENTHOVARISCULMEN",
        "", "",
        "Random Number Seed? 1",
        "NUMBER OF LEVELS? 3",
        "WORKING ON LEVEL 1",
        "WORKING ON LEVEL 2",
        "WORKING ON LEVEL 3",
    };
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(r.rowBeforePicture(row), row <= 15 ? expected[row - 1] : "") << "row " << row;
    }
    EXPECT_EQ(r.platform.textBeforePicture.at(13, 19).code, ' ');
    EXPECT_EQ(r.platform.textBeforePicture.cursorRow, 16);
    EXPECT_EQ(r.platform.restores, 1);
    EXPECT_TRUE(r.platform.pictureAtEnd);
    EXPECT_EQ(r.run.grid.E, 8);
    EXPECT_EQ(r.run.grid.H, 4);
}

TEST(DriverTest, LevelCountsAreRoundedTiesToEven) {
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}, {"0", 0}, {"-3", 0}, {"", 0}, {"abc", 0}};
    for (const auto& [typedLevels, levels] : cases) {
        ProgramRun r(answers("1", typedLevels));
        EXPECT_EQ(r.end.kind, ProgramEnd::Kind::Normal) << typedLevels;
        int progressLines = 0;
        for (int row = 13; row <= 24; ++row) progressLines += r.rowBeforePicture(row).starts_with("WORKING");
        EXPECT_EQ(progressLines, levels) << typedLevels;
        EXPECT_EQ(r.run.grid.E, levels > 0 ? 1 << levels : 1) << typedLevels;
    }
}

TEST(DriverTest, NoLevelsGiveTheFlatTriangleOfSideOne) {
    ProgramRun r(answers("", ""));
    EXPECT_EQ(r.run.grid.E, 1);
    EXPECT_EQ(r.run.grid.H, 0);
    EXPECT_TRUE(r.end.pictureShown);
}

struct StopCase {
    const char* seed;
    const char* levels;
    int error;
    std::vector<std::string> rowsFrom13;  // rows 13, 14, ... at the end
};

TEST(DriverTest, ErrorStopsLeaveTheirLineOnTheTextScreen) {
    const StopCase cases[] = {
        {"9", "8", 9, {"WORKING ON LEVEL 1", "", "Error 9  at pgm-ctr: 0", ""}},
        {"1", "14", 9, {"WORKING ON LEVEL 1", "", "Error 9  at pgm-ctr: 0"}},
        {"1", "15", 6, {"", "Error 6  at pgm-ctr: 0", ""}},
        {"1", "32768", 6, {"", "Error 6  at pgm-ctr: 0"}},
        {"1", "-32769", 6, {"", "Error 6  at pgm-ctr: 0"}},
        {"1E39", "3", 6, {"", "Error 6  at pgm-ctr: 0", ""}},
    };
    for (const auto& c : cases) {
        ProgramRun r(answers(c.seed, c.levels));
        EXPECT_EQ(r.end.kind, ProgramEnd::Kind::ErrorStop) << c.levels;
        ASSERT_TRUE(r.end.stop) << c.levels;
        EXPECT_EQ(r.end.stop->errorNumber, c.error) << c.levels;
        EXPECT_EQ(r.end.stop->line, "Error " + std::to_string(c.error) + "  at pgm-ctr: 0");
        EXPECT_FALSE(r.end.pictureShown);
        EXPECT_EQ(r.row(11), std::string("Random Number Seed? ") + c.seed);
        EXPECT_EQ(r.row(12), std::string("NUMBER OF LEVELS? ") + c.levels);
        for (std::size_t i = 0; i < c.rowsFrom13.size(); ++i) {
            EXPECT_EQ(r.row(13 + int(i)), c.rowsFrom13[i]) << c.levels << " row " << 13 + i;
        }
        EXPECT_TRUE(r.platform.textAtEnd.cursorVisible);
        EXPECT_EQ(r.platform.textAtEnd.at(r.platform.textAtEnd.cursorRow, 1).code, 'E');
        EXPECT_EQ(r.platform.textAtEnd.cursorColumn, 24);
    }
}

TEST(DriverTest, BreakAtTheSeedPromptKeepsTheScreen) {
    ProgramRun r({{typed("12")}, {{}, true}});
    EXPECT_EQ(r.end.kind, ProgramEnd::Kind::Break);
    EXPECT_EQ(r.row(11), "Random Number Seed? 12");
    EXPECT_TRUE(r.platform.textAtEnd.cursorVisible);
    EXPECT_EQ(r.platform.textAtEnd.cursorColumn, 23);
    EXPECT_FALSE(r.platform.pictureAtEnd);
    EXPECT_TRUE(r.run.console.keys().empty());
}

TEST(DriverTest, BreakDuringTheTitleEndsAtTheFirstPrintedText) {
    ProgramRun r({{typed("1"), true}});
    EXPECT_EQ(r.end.kind, ProgramEnd::Kind::Break);
    EXPECT_EQ(r.row(4), "");
}

TEST(DriverTest, EnterTypedAheadAnswersTheSeedWithAnEmptyLine) {
    auto keys = line("");
    const auto levels = line("1");
    keys.insert(keys.end(), levels.begin(), levels.end());
    keys.push_back(Keystroke::extended(key_code::f1));  // an extended key ends the wait too
    ProgramRun r({{keys}});
    EXPECT_EQ(r.end.kind, ProgramEnd::Kind::Normal);
    EXPECT_EQ(r.run.random.randomState, 3698175007u);  // seed 0, then three values drawn
    EXPECT_EQ(r.rowBeforePicture(11), "Random Number Seed?");
    EXPECT_EQ(r.platform.waits, 0);  // every answer was waiting already
}

TEST(DriverTest, TheFinalWaitEndsOnAKeyOrAtOnceOnABreak) {
    ProgramRun key({{line("1")}, {line("1")}, {typed("k")}});
    EXPECT_EQ(key.end.kind, ProgramEnd::Kind::Normal);
    EXPECT_EQ(key.platform.waits, 2);

    ProgramRun breakKey({{line("1")}, {line("1")}, {{}, true}});
    EXPECT_EQ(breakKey.end.kind, ProgramEnd::Kind::Break);
    EXPECT_TRUE(breakKey.end.pictureShown);
    EXPECT_EQ(breakKey.platform.waits, 2);
}

// While the seed is typed, the drawing's landscape-free part is worked out
// ahead in the run's table; the picture is the one drawn without it.
TEST(DriverTest, WorkDoneWhileTheSeedIsTypedLeavesThePictureAsItIs) {
    for (const char* levels : {"7", "2", "0"}) {
        const ProgramRun typedSlowly({{}, {line("5")}, {line(levels)}, {typed("k")}});
        const ProgramRun typedAhead(answers("5", levels));
        EXPECT_EQ(typedSlowly.platform.waits, 3);
        EXPECT_TRUE(typedSlowly.run.graphics.showing);
        EXPECT_EQ(typedSlowly.run.graphics.pixels, typedAhead.run.graphics.pixels) << levels << " levels";
    }
}

}  // namespace
}  // namespace landscape
