/*
 * Checks that makePictureRenderer returns an object whose show and remove give the same bytes as
 * the encoder functions of the chosen method, and that a sixel size limit given at creation is
 * applied by each later show.
 */
#include <gtest/gtest.h>

#include "terminal/picture.h"
#include "terminal/picture_kitty.h"
#include "terminal/picture_sixel.h"
#include "terminal/picture_unicode.h"
#include "tests/terminal/picture_test_screens.h"

namespace landscape::terminal {
namespace {

TEST(PictureRenderer, EachMethodShowsItsEncodingAndRemovesWhatOnlyAClearCannot) {
    const GraphicsScreen screen = testing::wireframeScreen();
    const TerminalSize size{100, 30, 1000, 600};
    struct Case { PictureMethod method; std::string shown; std::string removal; };
    // An empty removal means that remove() writes nothing; only Kitty has a command to send.
    const Case cases[] = {
        {PictureMethod::Kitty, kittyShowPicture(screen, size), kittyRemovePicture()},
        {PictureMethod::Sixel, sixelShowPicture(screen, size), ""},
        {PictureMethod::Unicode, unicodeShowPicture(screen, size), ""},
    };
    for (const Case& c : cases) {
        const auto renderer = makePictureRenderer(c.method);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->show(screen, size), c.shown);
        EXPECT_EQ(renderer->remove(), c.removal);
    }
}

TEST(PictureRenderer, TheSixelRendererKeepsToTheLimitNotedBeforeItWasMade) {
    const GraphicsScreen screen = testing::wireframeScreen();
    const TerminalSize size{150, 55, 1500, 1100};
    const PixelArea limit{1000, 1000};
    const auto limited = makePictureRenderer(PictureMethod::Sixel, {limit});
    const auto unlimited = makePictureRenderer(PictureMethod::Sixel);
    EXPECT_EQ(limited->show(screen, size), sixelShowPicture(screen, size, limit));
    EXPECT_EQ(unlimited->show(screen, size), sixelShowPicture(screen, size));
    // The window allows a picture wider than 1000 pixels, so the outputs must differ. Without this
    // check, a limit ignored by renderer and encoder alike would go unnoticed.
    EXPECT_NE(limited->show(screen, size), unlimited->show(screen, size));
}

TEST(PictureRenderer, TheCharacterPictureUsesBraille) {
    const std::string shown = makePictureRenderer(PictureMethod::Unicode)->show(testing::wireframeScreen(), {80, 24});
    // Two bytes are enough to tell the blocks apart: U+2801 is E2 A0 81, while the full block
    // U+2588 is E2 96 88.
    EXPECT_NE(shown.find("\xe2\xa0"), std::string::npos);  // U+2800..U+283F begin so in UTF-8
    EXPECT_EQ(shown.find("\xe2\x96"), std::string::npos);  // no block elements (U+2580..)
}

}  // namespace
}  // namespace landscape::terminal
