#include "terminal/bytes/terminal_input.h"

#include "terminal/bytes/tuning.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace landscape::terminal {
namespace {

struct PipeInput : ::testing::Test {
    int ends[2] = {-1, -1};
    void SetUp() override { ASSERT_EQ(pipe(ends), 0); }
    void TearDown() override {
        close(ends[0]);
        if (ends[1] >= 0) close(ends[1]);
    }
    void type(std::string_view bytes) {
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

InputEvent key(std::uint8_t code, bool extended = false) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = extended ? Keystroke::extended(code) : Keystroke::character(code);
    return event;
}

TEST_F(PipeInput, DecodesWhatHasArrivedWithoutWaitingForMore) {
    TerminalInput input(ends[0]);
    std::vector<InputEvent> events;
    input.readAvailable(events);
    EXPECT_TRUE(events.empty());
    type("7\x1b[D\r");
    input.readAvailable(events);
    EXPECT_EQ(events, (std::vector<InputEvent>{key('7'), key(75, true), key(13)}));
    EXPECT_FALSE(input.ended());
    EXPECT_EQ(input.escapeMillisecondsLeft(), -1);
}

TEST_F(PipeInput, ALoneEscapeWaitsForTheRestOfASequence) {
    TerminalInput input(ends[0]);
    std::vector<InputEvent> events;
    type("\x1b");
    input.readAvailable(events);
    EXPECT_TRUE(events.empty());
    const int left = input.escapeMillisecondsLeft();
    EXPECT_GE(left, 0);
    EXPECT_LE(left, tuning::escapeTimeoutMilliseconds);
    type("[A");  // the rest came in time: one key, not Escape
    input.readAvailable(events);
    EXPECT_EQ(events, (std::vector<InputEvent>{key(72, true)}));
}

TEST_F(PipeInput, TheEndOfTheInputIsNoticed) {
    TerminalInput input(ends[0]);
    type("x");
    close(ends[1]);
    ends[1] = -1;
    std::vector<InputEvent> events;
    input.readAvailable(events);
    EXPECT_EQ(events, (std::vector<InputEvent>{key('x')}));
    EXPECT_TRUE(input.ended());
}

TEST(TerminalInput, AClosedDescriptorCountsAsEnded) {
    const int closed = dup(0);
    close(closed);
    TerminalInput input(closed);
    std::vector<InputEvent> events;
    input.readAvailable(events);
    EXPECT_TRUE(input.ended());
}

}  // namespace
}  // namespace landscape::terminal
