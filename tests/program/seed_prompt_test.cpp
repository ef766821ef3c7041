// The seed prompt: the typed line becomes the random state.
#include "program/seed_prompt.h"

#include <gtest/gtest.h>

#include "program/run_state.h"
#include "tests/support/fake_platform.h"

namespace landscape {
namespace {

using testing::FakePlatform;
using testing::line;
using testing::rowText;

TEST(SeedPromptTest, ASeedTooLargeForARealIsEchoedAndNotedNotReported) {
    FakePlatform platform({{line("1E39")}});
    RunState run(platform);
    run.console.clearScreen();
    seedRandom(run.console, run.faults, run.random);
    EXPECT_EQ(run.random.randomState, 0xFFFFFFFFu);
    EXPECT_EQ(run.faults.take(), ErrorNumber::Overflow);
    EXPECT_EQ(rowText(run.console.screen(), 2), "Random Number Seed? 1E39");
    EXPECT_EQ(run.console.screen().cursorColumn, 25);
}

}  // namespace
}  // namespace landscape
