// A program started with another x87 control word than the usual one (as
// Windows starts programs at 53-bit precision) must still compute every
// value as the usual one does: the batch tool's start sets it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

#include "app/render_tool/render_tool.h"
#include "image/png_image.h"
#include "numbers/extended.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace landscape {
namespace {

[[maybe_unused]] GraphicsScreen pictureOf(const char* seed) {
    ScriptedPlatform platform({seed, "7"});
    RunState run(platform);
    runProgram(run);
    return run.graphics;
}

[[maybe_unused]] std::vector<std::uint8_t> contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

#if !LANDSCAPE_EXTENDED_SOFTWARE

// Precision and rounding other than 64 bits and to nearest.
struct OtherMode {
    const char* name;
    std::uint16_t bits;
};
constexpr OtherMode otherModes[] = {
    {"53-bit precision", x87::doublePrecision},
    {"round upward", static_cast<std::uint16_t>(x87::precisionBits | x87::roundUpward)},
    {"53-bit precision, round upward", static_cast<std::uint16_t>(x87::doublePrecision | x87::roundUpward)},
};

// The control word the test process had, back after each case.
class ControlWordTest : public ::testing::Test {
protected:
    void TearDown() override { x87::setControlWord(usual_); }
    void startWith(std::uint16_t modeBits) {
        x87::setControlWord(
            static_cast<std::uint16_t>((usual_ & ~(x87::precisionBits | x87::roundingBits)) | modeBits));
    }
    const std::uint16_t usual_ = x87::controlWord();
};

// A plain seed, and one whose reading needs the 64-bit precision.
const char* const seeds[] = {"1", "1.00000005960464478"};

// Without that start each mode changes a picture: the test below would
// notice a start that sets nothing.
TEST_F(ControlWordTest, EveryOtherModeChangesAPicture) {
    std::vector<std::uint64_t> usual;
    for (const char* seed : seeds) usual.push_back(testing::pictureFingerprint(pictureOf(seed)));
    for (const OtherMode& mode : otherModes) {
        int changed = 0;
        for (std::size_t i = 0; i < std::size(seeds); ++i) {
            startWith(mode.bits);
            const std::uint64_t other = testing::pictureFingerprint(pictureOf(seeds[i]));
            x87::setControlWord(usual_);
            changed += other != usual[i];
        }
        EXPECT_GT(changed, 0) << mode.name;
    }
}

TEST_F(ControlWordTest, TheBatchToolStartedInAnotherModeDrawsTheUsualPicture) {
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("control_word_test_" + std::to_string(getpid()) + ".png"))
            .string();
    for (const char* seed : seeds) {
        const std::vector<std::uint8_t> usual = encodePng(pictureOf(seed));
        for (const OtherMode& mode : otherModes) {
            std::string arguments[] = {"landscape-render", "--seed", seed, "--levels", "7", "--png", path};
            char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                            arguments[4].data(), arguments[5].data(), arguments[6].data(), nullptr};
            startWith(mode.bits);
            const int status = runRenderTool(7, argv);
            x87::setControlWord(usual_);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(contentsOf(path), usual) << mode.name << ", seed " << seed;
        }
    }
    std::filesystem::remove(path);
}

#else

TEST(ControlWordTest, TheSoftwareBackendDependsOnNoMode) {
    GTEST_SKIP() << "the software Extended backend uses no floating-point unit";
}

#endif

// x87 and SSE whichever backend computes Extended: the float and double
// arithmetic around it runs there too.
#if LANDSCAPE_HARDWARE_EXTENDED

// Exception masks cleared, as a library loaded at the start can leave them:
// without the start's whole modes, a run that should stop with error 6 (a
// seed beyond single precision, a level count beyond 32 bits) dies by
// SIGFPE with nothing said, and with the precision mask cleared every run
// does.
struct StartState {
    const char* name;
    std::uint16_t controlWord;
    std::uint32_t mxcsr;
};
constexpr std::uint16_t masked = x87::usualControlWord;
constexpr std::uint32_t sseMasked = 0x1F80;
constexpr StartState startStates[] = {
    {"invalid operation unmasked", masked & ~0x01, sseMasked},
    {"overflow unmasked", masked & ~0x08, sseMasked},
    {"precision unmasked", masked & ~0x20, sseMasked},
    {"SSE: every exception unmasked", masked, 0x0000},
};

void startIn(const StartState& state) {
    x87::setControlWord(state.controlWord);
#if defined(__SSE__)
    x87::setMxcsr(state.mxcsr);
#endif
}

int runTool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "landscape-render");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return runRenderTool(static_cast<int>(arguments.size()), argv.data());
}

TEST(StartState, TheBatchToolStartedInAnyStateStopsAndDrawsAsUsual) {
    // In the folder the test runs in: where the death test's child starts
    // the program again (Windows), it finds the same name.
    const std::string path = "start_state_test.png";
    const std::vector<std::uint8_t> usual = encodePng(pictureOf("1"));
    for (const StartState& state : startStates) {
        SCOPED_TRACE(state.name);
        for (const auto& [seed, levels] : {std::pair{"1E39", "3"}, std::pair{"1", "1E10"}}) {
            EXPECT_EXIT(
                {
                    startIn(state);
                    std::exit(runTool({"--seed", seed, "--levels", levels}));
                },
                ::testing::ExitedWithCode(1), "Error 6  at pgm-ctr: 0")
                << "seed " << seed << ", levels " << levels;
        }
        std::filesystem::remove(path);
        EXPECT_EXIT(
            {
                startIn(state);
                std::exit(runTool({"--seed", "1", "--levels", "7", "--png", path}));
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(contentsOf(path), usual);
    }
    std::filesystem::remove(path);
}

#endif

}  // namespace
}  // namespace landscape
