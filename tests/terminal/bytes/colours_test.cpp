#include "terminal/bytes/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace landscape::terminal {
namespace {

// The parameter lists of the SGR sequences in `out`, which holds nothing else.
std::vector<std::string> sgrParameterLists(const std::string& out) {
    std::vector<std::string> lists;
    std::size_t at = 0;
    while (at < out.size()) {
        EXPECT_EQ(out.compare(at, 2, "\x1b["), 0) << out;
        const std::size_t end = out.find('m', at);
        if (end == std::string::npos) break;
        lists.push_back(out.substr(at + 2, end - at - 2));
        at = end + 1;
    }
    return lists;
}

int parameterCount(const std::string& list) { return 1 + static_cast<int>(std::count(list.begin(), list.end(), ';')); }

// mlterm drops a sequence of more than ten parameters whole: every change,
// the longest (a reset, two exact colours and blinking) included, keeps to
// ten in each sequence and sends its parameters in their order.
TEST(ColourSequence, NoSequenceHasMoreThanTenParameters) {
    const Colour grey = textColour(7), blue = textColour(1);
    struct Case {
        ColourDepth depth;
        ColourChange change;
        const char* parameters;
    };
    const Case cases[] = {
        {ColourDepth::Exact, {true, grey, blue, true}, "0;38;2;170;170;170;48;2;0;0;170;5"},
        {ColourDepth::Exact, {true, grey, blue, false}, "0;38;2;170;170;170;48;2;0;0;170"},
        {ColourDepth::Exact, {false, grey, blue, true}, "38;2;170;170;170;48;2;0;0;170;5"},
        {ColourDepth::Exact, {false, grey, blue, false}, "38;2;170;170;170;48;2;0;0;170"},
        {ColourDepth::Exact, {true, std::nullopt, blue, true}, "0;48;2;0;0;170;5"},
        {ColourDepth::Palette, {true, grey, blue, true}, "0;37;44;5"},
    };
    for (const Case& c : cases) {
        const std::string out = colourSequence(c.depth, c.change);
        std::string joined;
        for (const std::string& list : sgrParameterLists(out)) {
            EXPECT_LE(parameterCount(list), 10) << out;
            joined += (joined.empty() ? "" : ";") + list;
        }
        EXPECT_EQ(joined, c.parameters) << out;
    }
    // Where ten or fewer fit, one sequence.
    EXPECT_EQ(colourSequence(ColourDepth::Exact, {false, grey, blue, false}), "\x1b[38;2;170;170;170;48;2;0;0;170m");
}

}  // namespace
}  // namespace landscape::terminal
