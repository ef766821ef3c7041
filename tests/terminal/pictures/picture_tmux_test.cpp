#include "terminal/pictures/picture_tmux.h"

#include <gtest/gtest.h>

#include <vector>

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
    int asked = 0, repaints = 0;
    auto recording = std::make_unique<RecordingRenderer>();
    RecordingRenderer* inner = recording.get();
    TmuxLink link{[&] {
                      ++asked;
                      return now;
                  },
                  [&] { ++repaints; }};
    auto renderer = makeTmuxPassthroughRenderer(std::move(recording), std::move(link), PanePlace{2, 86, {6, 13}});
    EXPECT_TRUE(renderer->waitsForTheScreen());
    const GraphicsScreen screen{};
    struct Step {
        TerminalSize pane;
        std::optional<PanePlace> tmuxSays;
        const char* shown;
        int asked, repaints;  // so far
    };
    const std::vector<Step> steps = {
        {{84, 44, 0, 0}, PanePlace{0, 0, {8, 16}}, "\x1b[3;87H84x44/504x572", 0, 0},  // the place known at the start
        {{84, 44, 0, 0}, PanePlace{0, 0, {8, 16}}, "\x1b[3;87H84x44/504x572", 0, 0},  // the same size: not asked
        // A new size: looked for again; the last picture reached beyond the pane now.
        {{100, 30, 0, 0}, PanePlace{0, 0, {8, 16}}, "\x1b[1;1H100x30/800x480", 1, 1},
        {{84, 44, 0, 0}, std::nullopt, "\x1b[1;1H84x44/672x704", 2, 2},  // tmux cannot say: the last place known
        {{83, 44, 0, 0}, PanePlace{2, 86, {6, 13}}, "\x1b[3;87H83x44/498x572", 3, 3},
        {{84, 44, 0, 0}, PanePlace{2, 86, {6, 13}}, "\x1b[3;87H84x44/504x572", 4, 3},  // grown: within
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        now = steps[i].tmuxSays;
        EXPECT_EQ(renderer->show(screen, steps[i].pane), tmuxPassthrough(steps[i].shown)) << "step " << i;
        EXPECT_EQ(asked, steps[i].asked) << "step " << i;
        EXPECT_EQ(repaints, steps[i].repaints) << "step " << i;
    }
    // A sixel image: blanks over its cells in the outer terminal, every row above the pane's last.
    std::string blanks = "\x1b[0m";
    for (int row = 3; row < 3 + 43; ++row) blanks += "\x1b[" + std::to_string(row) + ";87H" + std::string(84, ' ');
    EXPECT_EQ(renderer->remove(), tmuxPassthrough(blanks));
    inner->removal = kittyRemovePicture();
    EXPECT_EQ(renderer->remove(), tmuxPassthrough(kittyRemovePicture()));
}

TEST(TmuxPassthroughRenderer, RemovesNothingBeforeTheFirstPicture) {
    auto renderer = makeTmuxPassthroughRenderer(std::make_unique<RecordingRenderer>(), TmuxLink{}, PanePlace{});
    EXPECT_EQ(renderer->remove(), "");
}

}  // namespace
}  // namespace landscape::terminal
