/*
 * Checks the exact bytes the view emits for a screen and a terminal size. A recording renderer
 * stands in for real picture encoding, so its markers appear among the view's own escape
 * sequences. Each test gets a fresh view and screen from the fixture, and every paint depends on
 * what earlier paints left behind.
 */
#include "terminal/graphics_view.h"

#include <gtest/gtest.h>

#include <string>

namespace landscape::terminal {
namespace {

// Shows itself as <show WxH> and <remove>, so the view's choices can be read.
class RecordingRenderer : public PictureRenderer {
public:
    std::string show(const GraphicsScreen&, const TerminalSize& size) override {
        return "<show " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ">";
    }
    std::string remove() override { return "<remove>"; }
};

struct ViewFixture : ::testing::Test {
    GraphicsView view{std::make_unique<RecordingRenderer>()};
    GraphicsScreen screen;
    std::string paint(TerminalSize size = {80, 24, 0, 0}) {
        std::string out;
        view.paint(screen, size, out);
        return out;
    }
};

// Mode 1049 enters the alternate screen and 25l hides the cursor.
const std::string enter = "\x1b[?1049h\x1b[?25l";
// Black is selected before the erase, because many terminals fill cleared cells with the current
// background.
const std::string blackClear = "\x1b[0;40m\x1b[H\x1b[2J";

TEST_F(ViewFixture, TheFirstPaintSwitchesToTheAlternateScreenAndDraws) {
    EXPECT_EQ(paint(), enter + blackClear + "<show 80x24>");
    EXPECT_TRUE(view.onAlternateScreen());
}

TEST_F(ViewFixture, AnUnchangedPictureIsNotDrawnAgain) {
    paint();
    EXPECT_EQ(paint(), "");
    EXPECT_EQ(paint(), "");
}

TEST_F(ViewFixture, ANewSizeOrNewPixelsDrawItAgainAfterRemovingIt) {
    paint();
    EXPECT_EQ(paint({120, 40, 0, 0}), "<remove>" + blackClear + "<show 120x40>");
    // One changed pixel must cause a redraw even at the same size.
    screen.at(319, 199) = 3;
    EXPECT_EQ(paint({120, 40, 0, 0}), "<remove>" + blackClear + "<show 120x40>");
    EXPECT_EQ(paint({120, 40, 0, 0}), "");
}

TEST_F(ViewFixture, LeavingRemovesThePictureAndTheAlternateScreen) {
    paint();
    std::string out;
    view.leave(out);
    EXPECT_EQ(out, "<remove>\x1b[?1049l\x1b[0m");
    EXPECT_FALSE(view.onAlternateScreen());
}

TEST_F(ViewFixture, AfterAStopEverythingIsSetUpAgain) {
    paint();
    view.forget();
    // No <remove> comes first: after forget() the view assumes nothing of its own is on the
    // terminal.
    EXPECT_EQ(paint(), enter + blackClear + "<show 80x24>");
}

}  // namespace
}  // namespace landscape::terminal
