#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_support.h"

#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace landscape {
namespace {

// Pictures that come out different (by a few pixels) when a value meant to
// be stored as a Real keeps extra bits in a wider register, as with 32-bit
// x87 maths, or when a seed is read with other than the Extended's width.
TEST(SinglePrecisionPictureTest, SevenLevelsAsOnEveryMachine) {
    struct Case { const char* seed; std::uint64_t fingerprint; };
    const Case cases[] = {
        {"16777217", 5502636572878241108ull},
        {"59", 2160927353914963516ull},
        {"7640", 9561638463112652111ull},
        {"1.00000005960464478", 4460165988571951291ull},
        {"3.4028235677973366E38", 1108011699051274046ull},
    };
    for (const Case& c : cases) {
        ScriptedPlatform platform({c.seed, "7"});
        RunState run(platform);
        runProgram(run);
        EXPECT_EQ(testing::pictureFingerprint(run.graphics), c.fingerprint) << "seed " << c.seed;
    }
}

}  // namespace
}  // namespace landscape
