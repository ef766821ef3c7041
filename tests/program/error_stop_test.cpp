// The error stop: its line on a fresh row, a pending fault's number first.
#include "program/error_stop.h"

#include <gtest/gtest.h>

#include "program/run_state.h"
#include "tests/support/fake_platform.h"

namespace landscape {
namespace {

using testing::FakePlatform;
using testing::rowText;

TEST(ErrorStopTest, APendingFaultTakesPrecedenceOverALaterStop) {
    FakePlatform platform;
    RunState run(platform);
    run.console.clearScreen();
    run.console.writeText("abc");
    divide(run.faults, 1, 0);
    const ProgramEnd end = endProgram(run, stopWithError(run, ErrorNumber::Overflow));
    ASSERT_TRUE(end.stop);
    EXPECT_EQ(end.stop->errorNumber, 11);
    EXPECT_EQ(rowText(platform.textAtEnd, 2), "Error 11  at pgm-ctr: 0");
    EXPECT_FALSE(run.faults.pending());
}

}  // namespace
}  // namespace landscape
