#include "terminal/pictures/picture_tmux.h"

#include <gtest/gtest.h>

#include "terminal/pictures/picture_kitty.h"

namespace landscape::terminal {
namespace {

TEST(TmuxPassthrough, DoublesEveryEscapeInside) {
    EXPECT_EQ(tmuxPassthrough("\x1b[5;7H\x1bPq#0!3~\x1b\\"), "\x1bPtmux;\x1b\x1b[5;7H\x1b\x1bPq#0!3~\x1b\x1b\\\x1b\\");
    EXPECT_EQ(tmuxPassthrough(""), "\x1bPtmux;\x1b\\");
}

// A renderer that shows what it was asked for.
class RecordingRenderer : public PictureRenderer {
public:
    std::string show(const GraphicsScreen&, const TerminalSize& size) override {
        return "\x1b[H" + std::to_string(size.columns) + "x" + std::to_string(size.rows) + "/" +
               std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight);
    }
    std::string remove() override { return removal; }
    std::string removal;
};

TEST(TmuxPassthroughRenderer, PlacesThePictureAtThePaneInTheOuterTerminalsPixels) {
    std::optional<PanePlace> now = PanePlace{0, 0, {8, 16}};
    int asked = 0;
    auto recording = std::make_unique<RecordingRenderer>();
    RecordingRenderer* inner = recording.get();
    auto renderer = makeTmuxPassthroughRenderer(
        std::move(recording),
        [&] {
            ++asked;
            return now;
        },
        PanePlace{2, 86, {6, 13}});
    const GraphicsScreen screen{};
    EXPECT_EQ(renderer->show(screen, {84, 44, 0, 0}), tmuxPassthrough("\x1b[3;87H84x44/504x572"));
    EXPECT_EQ(renderer->show(screen, {84, 44, 0, 0}), tmuxPassthrough("\x1b[3;87H84x44/504x572"));
    EXPECT_EQ(asked, 0) << "the place known at the start, while the size stays";
    EXPECT_EQ(renderer->show(screen, {100, 30, 0, 0}), tmuxPassthrough("\x1b[1;1H100x30/800x480"));
    EXPECT_EQ(asked, 1) << "a new size: looked for again";
    now = std::nullopt;  // tmux cannot say: the last place known
    EXPECT_EQ(renderer->show(screen, {84, 44, 0, 0}), tmuxPassthrough("\x1b[1;1H84x44/672x704"));
    now = PanePlace{2, 86, {6, 13}};
    EXPECT_EQ(renderer->show(screen, {83, 44, 0, 0}), tmuxPassthrough("\x1b[3;87H83x44/498x572"));
    EXPECT_EQ(renderer->show(screen, {84, 44, 0, 0}), tmuxPassthrough("\x1b[3;87H84x44/504x572"));
    // A sixel image: blanks over its cells in the outer terminal, every row above the pane's last.
    std::string blanks = "\x1b[0m";
    for (int row = 3; row < 3 + 43; ++row) blanks += "\x1b[" + std::to_string(row) + ";87H" + std::string(84, ' ');
    EXPECT_EQ(renderer->remove(), tmuxPassthrough(blanks));
    inner->removal = kittyRemovePicture();
    EXPECT_EQ(renderer->remove(), tmuxPassthrough(kittyRemovePicture()));
}

TEST(TmuxPassthroughRenderer, RemovesNothingBeforeTheFirstPicture) {
    auto renderer = makeTmuxPassthroughRenderer(
        std::make_unique<RecordingRenderer>(), [] { return std::optional<PanePlace>(); }, PanePlace{});
    EXPECT_EQ(renderer->remove(), "");
}

}  // namespace
}  // namespace landscape::terminal
