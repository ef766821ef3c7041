#include "terminal/abilities/tmux_pane.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace landscape::terminal {
namespace {

TEST(TmuxPane, ReadsTmuxsAnswer) {
    const auto pane = parseTmuxPane("1|3|86|6|13|XTerm(379)\n");
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->passthrough);
    EXPECT_EQ(pane->place, (PanePlace{3, 86, {6, 13}}));
    EXPECT_EQ(pane->outerName, "XTerm(379)");
    const auto off = parseTmuxPane("0|0|0|0|0|");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->passthrough);
    EXPECT_EQ(off->outerName, "");
    EXPECT_EQ(parseTmuxPane("1|0|0|8|16|kitty(0.26.5)|x")->outerName, "kitty(0.26.5)|x") << "the name may hold a bar";
}

TEST(TmuxPane, RefusesAnythingElse) {
    for (const char* answer : {"", "1|2|3", "on|0|0|6|13|x", "1|-1|0|6|13|x", "1|0|0|6|13x|x", "1|99999|0|6|13|x",
                               "1|0|0|6|13|\x1b]0;title\x07", "no server running on /tmp/tmux-0/default"}) {
        EXPECT_EQ(parseTmuxPane(answer), std::nullopt) << testing::PrintToString(answer);
    }
}

TEST(TmuxPane, KnowsThePixelMethodOfTheTerminalsThatNameThemselves) {
    EXPECT_EQ(pixelMethodNamed("kitty(0.26.5)"), PictureMethod::Kitty);
    EXPECT_EQ(pixelMethodNamed("foot(1.13.1)"), PictureMethod::Sixel);
    EXPECT_EQ(pixelMethodNamed("WezTerm 20230408-112425-69ae8472"), PictureMethod::Sixel);
    EXPECT_EQ(pixelMethodNamed("XTerm(379)"), std::nullopt) << "sixel only as a VT340, which the name does not say";
    EXPECT_EQ(pixelMethodNamed(""), std::nullopt);
}

TEST(TmuxPane, IsAskedOnlyOfTheServerAndPaneTheEnvironmentNames) {
    // Neither name can reach a tmux: nothing is run.
    for (const std::map<std::string, std::string>& environment :
         {std::map<std::string, std::string>{{"TMUX_PANE", "%1"}},
          std::map<std::string, std::string>{{"TMUX", "/tmp/none,1,0"}},
          std::map<std::string, std::string>{{"TMUX", "/tmp/none,1,0"}, {"TMUX_PANE", "%1; rm -rf /"}}}) {
        EXPECT_EQ(askTmuxPane([&](const char* name) -> const char* {
                      auto found = environment.find(name);
                      return found == environment.end() ? nullptr : found->second.c_str();
                  }),
                  std::nullopt);
    }
}

}  // namespace
}  // namespace landscape::terminal
