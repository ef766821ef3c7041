#include "terminal/abilities/tmux_pane.h"

#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace landscape::terminal {
namespace {

TEST(TmuxPane, ReadsTmuxsAnswer) {
    const auto pane = parseTmuxPane("1|3|86|6|13|/dev/pts/4|/dev/pts/1|xterm-256color|XTerm(379)\n");
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->passthrough);
    EXPECT_EQ(pane->place, (PanePlace{3, 86, {6, 13}}));
    EXPECT_EQ(pane->terminal, "/dev/pts/4");
    EXPECT_EQ(pane->client, "/dev/pts/1");
    EXPECT_EQ(pane->outerTerm, "xterm-256color");
    EXPECT_EQ(pane->outerName, "XTerm(379)");
    const auto off = parseTmuxPane("0|0|0|0|0|/dev/pts/4|/dev/pts/1||");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->passthrough);
    EXPECT_EQ(off->outerName, "");
    EXPECT_EQ(parseTmuxPane("1|0|0|8|16|/dev/pts/4|/dev/pts/1|xterm-kitty|kitty(0.26.5)|x")->outerName,
              "kitty(0.26.5)|x")
        << "the name may hold a bar";
    // A pane that no client shows: no client fields, no cell size.
    const auto unseen = parseTmuxPane("1|0|0|||/dev/pts/4|||\n");
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->place.cell, (CellPixelSize{0, 0}));
    EXPECT_EQ(unseen->client, "");
    EXPECT_FALSE(tmuxFacts(*unseen, true).clientShown);
    EXPECT_TRUE(tmuxFacts(*pane, true).clientShown);
    EXPECT_FALSE(tmuxFacts(*pane, false).ours);
}

TEST(TmuxPane, RefusesAnythingElse) {
    for (const char* answer :
         {"", "1|2|3", "1|3|86|6|13|XTerm(379)", "on|0|0|6|13|/dev/pts/4|||x", "1|-1|0|6|13|/dev/pts/4|||x",
          "1|0|0|6|13x|/dev/pts/4|||x", "1|99999|0|6|13|/dev/pts/4|||x", "1|0|0|6||/dev/pts/4|||x", "1|0|0|6|13||||x",
          "1|0|0|6|13|/dev/pts/4|||\x1b]0;title\x07", "no server running on /tmp/tmux-0/default"}) {
        EXPECT_EQ(parseTmuxPane(answer), std::nullopt) << testing::PrintToString(answer);
    }
}

TEST(TmuxPane, KnowsThePixelMethodOfTheTerminalsThatNameThemselves) {
    EXPECT_EQ(pixelMethodNamed("kitty(0.26.5)"), PictureMethod::Kitty);
    EXPECT_EQ(pixelMethodNamed("foot(1.13.1)"), PictureMethod::Sixel);
    EXPECT_EQ(pixelMethodNamed("WezTerm 20230408-112425-69ae8472"), PictureMethod::Sixel);
    EXPECT_EQ(pixelMethodNamed("XTerm(379)"), std::nullopt) << "sixel only as a VT340, which the name does not say";
    EXPECT_EQ(pixelMethodNamed(""), std::nullopt);
    // mlterm does not answer tmux's version query: its TERM says who it is.
    EXPECT_EQ(pixelMethodNamed("", "mlterm"), PictureMethod::Sixel);
    EXPECT_EQ(pixelMethodNamed("XTerm(379)", "mlterm"), std::nullopt) << "the name, where there is one, decides";
    EXPECT_EQ(pixelMethodNamed("", "xterm-256color"), std::nullopt);
}

TEST(TmuxPane, IsThisTerminalOnlyWhereItsDeviceIsTheOneOpen) {
    int master = -1, slave = -1, otherMaster = -1, otherSlave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(openpty(&otherMaster, &otherSlave, nullptr, nullptr, nullptr), 0);
    TmuxPane pane;
    pane.terminal = ttyname(slave);
    EXPECT_TRUE(paneIsTerminalOf(pane, slave));
    EXPECT_FALSE(paneIsTerminalOf(pane, otherSlave)) << "a terminal started from the pane";
    pane.terminal = "/nonexistent/pts/4";
    EXPECT_FALSE(paneIsTerminalOf(pane, slave));
    for (int fd : {master, slave, otherMaster, otherSlave}) close(fd);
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
