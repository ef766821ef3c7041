#include "terminal/bytes/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace landscape::terminal {
namespace {

using namespace std::string_literals;
using Events = std::vector<InputEvent>;

InputEvent key(unsigned char code) {
    return {InputEvent::Kind::Key, Keystroke::character(code), {}};
}
InputEvent extended(std::uint8_t code) {
    return {InputEvent::Kind::Key, Keystroke::extended(code), {}};
}
InputEvent breakRequest() { return {InputEvent::Kind::Break, {}, {}}; }
InputEvent reply(TerminalReply::Kind kind, std::vector<int> numbers, std::string text = {}) {
    return {InputEvent::Kind::Reply, {}, {kind, std::move(numbers), std::move(text)}};
}

Events decode(const std::string& bytes) {
    KeyDecoder decoder;
    Events events;
    decoder.feed(bytes, events);
    return events;
}

// Feeds the bytes in pieces cut at `cuts` (ascending positions).
Events decodeInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    KeyDecoder decoder;
    Events events;
    std::size_t start = 0;
    for (std::size_t cut : cuts) {
        decoder.feed(std::string_view(bytes).substr(start, cut - start), events);
        start = cut;
    }
    decoder.feed(std::string_view(bytes).substr(start), events);
    return events;
}

struct Case {
    const char* name;
    std::string bytes;
    Events events;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.events) << c.name;
    }
}

const InputEvent enter = key(13);

TEST(KeyDecoder, PlainBytesAndControlCodes) {
    expectCases({
        {"printable", " a~Z0", {key(' '), key('a'), key('~'), key('Z'), key('0')}},
        {"CR", "\r", {enter}},
        {"LF", "\n", {enter}},
        {"CR LF is one Enter", "\r\n", {enter}},
        {"LF CR is two", "\n\r", {enter, enter}},
        {"CR CR", "\r\r", {enter, enter}},
        {"CR LF LF", "\r\n\n", {enter, enter}},
        {"CR a LF", "\ra\n", {enter, key('a'), enter}},
        {"DEL is backspace", "\x7f", {key(8)}},
        {"BS is backspace", "\b", {key(8)}},
        {"tab", "\t", {key(9)}},
        {"other controls as themselves", "\x01\x1a\x1f", {key(1), key(26), key(31)}},
        {"Ctrl+C breaks", "a\x03z", {key('a'), breakRequest(), key('z')}},
        {"NUL ignored", "a\0b"s, {key('a'), key('b')}},
    });
}

TEST(KeyDecoder, CrLfSplitOverTwoFeedsIsOneEnter) {
    EXPECT_EQ(decodeInPieces("\r\n", {1}), Events{enter});
}

TEST(KeyDecoder, ExtendedKeys) {
    using namespace key_code;
    expectCases({
        {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {extended(up), extended(down), extended(right), extended(left)}},
        {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {extended(up), extended(down), extended(right), extended(left)}},
        {"home", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {extended(home), extended(home), extended(home), extended(home)}},
        {"end", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {extended(end), extended(end), extended(end), extended(end)}},
        {"insert delete", "\x1b[2~\x1b[3~", {extended(insert), extended(del)}},
        {"page up down", "\x1b[5~\x1b[6~", {extended(pageUp), extended(pageDown)}},
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {extended(59), extended(60), extended(61), extended(62)}},
        {"F1-F4 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {extended(59), extended(60), extended(61), extended(62)}},
        {"F1-F4 CSI with modifier", "\x1b[1;5P\x1b[1;2Q\x1b[1;3R\x1b[1;7S", {extended(59), extended(60), extended(61), extended(62)}},
        {"F5-F8", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {extended(63), extended(64), extended(65), extended(66)}},
        {"F9-F12", "\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {extended(67), extended(68), extended(f11), extended(f12)}},
        {"modified arrow", "\x1b[1;5A", {extended(up)}},
        {"modified delete", "\x1b[3;2~", {extended(del)}},
        {"modifier with sub-parameter", "\x1b[1;5:1D", {extended(left)}},
        {"SS3 with modifier digit", "\x1bO5C", {extended(right)}},
        {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {extended(59), extended(60), extended(61), extended(62), extended(63)}},
    });
}

TEST(KeyDecoder, OtherSequencesAreSwallowedWhole) {
    expectCases({
        {"unknown CSI final", "\x1b[5Za", {key('a')}},
        {"unused tilde number", "\x1b[16~\x1b[99~a", {key('a')}},
        {"CSI with intermediate", "\x1b[1 qa", {key('a')}},
        {"focus events", "\x1b[I\x1b[Oa", {key('a')}},
        {"SGR mouse", "\x1b[<0;12;7Ma", {key('a')}},
        {"X10 mouse with raw bytes", "\x1b[M !!a", {key('a')}},
        {"unknown SS3", "\x1bOMz", {key('z')}},
        {"linux console unknown", "\x1b[[Zz", {key('z')}},
        {"bracketed paste", "\x1b[200~hi\r\n\x1b[201~", {key('h'), key('i'), enter}},
    });
}

TEST(KeyDecoder, BrokenSequencesDropWhatCameSoFarAndKeepTheByteThatBrokeThem) {
    using namespace key_code;
    expectCases({
        {"Ctrl+C inside CSI", "\x1b[1;\x03z", {breakRequest(), key('z')}},
        {"ESC restarts", "\x1b[1;5\x1b[B", {extended(down)}},
        {"CR inside SS3", "\x1bO\r", {enter}},
        {"UTF-8 inside CSI", "\x1b[2\xc3\xa9", {key(0xc3)}},
        {"control after ESC: Escape typed ahead", "\x1b\r", {key(27), enter}},
        {"Ctrl+C after ESC", "\x1b\x03", {key(27), breakRequest()}},
        {"ESC ESC [A", "\x1b\x1b[A", {key(27), extended(up)}},
        {"UTF-8 after ESC", "\x1b\xc3\xa9", {key(27), key(0xc3)}},
    });
}

TEST(KeyDecoder, AnEscapeTypedAheadIsTheEscapeKeyThenTheKeysAfterIt) {
    const InputEvent escape = key(27);
    expectCases({
        {"seed typed over", "12\x1b" "7\r", {key('1'), key('2'), escape, key('7'), enter}},
        {"before a letter", "\x1bxz", {escape, key('x'), key('z')}},
        {"before backspace", "\x1b\x7fz", {escape, key(8), key('z')}},
        {"before P", "\x1bP7\r", {escape, key('P'), key('7'), enter}},
        {"before ]", "\x1b]7\r", {escape, key(']'), key('7'), enter}},
        {"before X", "\x1bX7\r", {escape, key('X'), key('7'), enter}},
        {"before ^", "\x1b^7\r", {escape, key('^'), key('7'), enter}},
        {"before _", "\x1b_7\r", {escape, key('_'), key('7'), enter}},
        {"before _ and an escape", "\x1b_\x1b[A", {escape, key('_'), extended(key_code::up)}},
        {"twice", "\x1b\x1b" "5", {escape, escape, key('5')}},
    });
}

TEST(KeyDecoder, RepliesAreNeverKeysAndKeysKeepTheirOrder) {
    using Kind = TerminalReply::Kind;
    expectCases({
        {"kitty OK", "\x1b_Gi=31;OK\x1b\\", {reply(Kind::KittyGraphics, {}, "i=31;OK")}},
        {"kitty error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", {reply(Kind::KittyGraphics, {}, "i=31;ENOTSUPPORTED:no")}},
        {"primary attributes", "\x1b[?62;4;22c", {reply(Kind::PrimaryAttributes, {62, 4, 22})}},
        {"secondary attributes", "\x1b[>84;0;0ca", {reply(Kind::SecondaryAttributes, {84, 0, 0}), key('a')}},
        {"kitty reply ended by BEL", "\x1b_Gi=31;OK\x07", {reply(Kind::KittyGraphics, {}, "i=31;OK")}},
        {"ESC inside a kitty reply is not its end", "\x1b_Ga\x1b" "b\x1b\x1b\\z",
         {reply(Kind::KittyGraphics, {}, "a\x1b" "b"), key('z')}},
        {"window pixels", "\x1b[4;600;800t", {reply(Kind::WindowPixels, {600, 800})}},
        {"cell pixels", "\x1b[6;16;8t", {reply(Kind::CellPixels, {16, 8})}},
        {"other window report", "\x1b[8;24;80ta", {key('a')}},
        {"sixel geometry", "\x1b[?2;0;1000;1000S", {reply(Kind::SixelGeometry, {0, 1000, 1000})}},
        {"sixel geometry failed", "\x1b[?2;3;0S", {reply(Kind::SixelGeometry, {3, 0})}},
        {"colour registers report", "\x1b[?1;0;1024Sa", {key('a')}},
        {"graphics report without numbers", "\x1b[?Sa\x1b[?2Sb", {key('a'), key('b')}},
        {"CSI S without marker stays F4", "\x1b[S\x1b[1;2S",
         {extended(key_code::f1 + 3), extended(key_code::f1 + 3)}},
        {"interleaved",
         "a\x1b_Gi=31;OK\x1b\\b\x1b[4;600;800t\x1b[A\x1b[6;16;8tc\x1b[?1;2cd",
         {key('a'), reply(Kind::KittyGraphics, {}, "i=31;OK"), key('b'), reply(Kind::WindowPixels, {600, 800}),
          extended(key_code::up), reply(Kind::CellPixels, {16, 8}), key('c'),
          reply(Kind::PrimaryAttributes, {1, 2}), key('d')}},
    });
}

TEST(KeyDecoder, Utf8CharacterIsOneKeystrokeOfItsFirstByte) {
    expectCases({
        {"two bytes", "\xc3\xa9", {key(0xc3)}},
        {"three bytes", "\xe2\x82\xac", {key(0xe2)}},
        {"four bytes", "\xf0\x9f\x98\x80", {key(0xf0)}},
        {"highest code point", "\xf4\x8f\xbf\xbf", {key(0xf4)}},
        {"between ASCII", "a\xc3\xa9z", {key('a'), key(0xc3), key('z')}},
        {"lone continuation", "\x80\xbf", {key(0x80), key(0xbf)}},
        {"never-valid bytes", "\xc0\xc1\xf5\xff", {key(0xc0), key(0xc1), key(0xf5), key(0xff)}},
        {"overlong form", "\xe0\x80\x80", {key(0xe0), key(0x80), key(0x80)}},
        {"surrogate", "\xed\xa0\x80", {key(0xed), key(0xa0), key(0x80)}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {key(0xf4), key(0x90), key(0x80), key(0x80)}},
        {"cut short by ASCII", "\xe2\x82z", {key(0xe2), key(0x82), key('z')}},
        {"cut short by a sequence", "\xe2\x1b[A", {key(0xe2), extended(key_code::up)}},
        {"cut short by a new character", "\xe2\xc3\xa9", {key(0xe2), key(0xc3)}},
    });
}

TEST(KeyDecoder, AnySplitGivesTheSameEventsAsUnsplit) {
    const std::string stream =
        "a\r\n\x1b[1;5A\x1bOP\x1b[[B\x1b[3;2~\xe2\x82\xac\xf0\x9f\x98\x80"
        "\x1b_Gi=31;OK\x1b\\\x1b[?2;0;1000;1000S\x1b[?62;4;22c\x1b[4;600;800t\x1b[M !!"
        "\x1b[200~x\x1b[201~\x03\x1bxz";
    using namespace key_code;
    using Kind = TerminalReply::Kind;
    const Events whole = {
        key('a'), enter, extended(up), extended(f1), extended(f1 + 1), extended(del), key(0xe2), key(0xf0),
        reply(Kind::KittyGraphics, {}, "i=31;OK"), reply(Kind::SixelGeometry, {0, 1000, 1000}),
        reply(Kind::PrimaryAttributes, {62, 4, 22}),
        reply(Kind::WindowPixels, {600, 800}), key('x'), breakRequest(), key(27), key('x'), key('z'),
    };
    ASSERT_EQ(decode(stream), whole);
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        EXPECT_EQ(decodeInPieces(stream, {cut}), whole) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < stream.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(decodeInPieces(stream, everyByte), whole);
}

TEST(KeyDecoder, AwaitsMoreBytesOnlyInsideASequence) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},       {"a", false},         {"\r", false},        {"\x1b", true},
        {"\x1b[", true},   {"\x1b[1;5", true},   {"\x1b[A", false},    {"\x1bO", true},
        {"\x1b_Gi=31", true}, {"\x1b_G;OK\x1b", true}, {"\x1b]0;t\x07", false}, {"\xe2\x82", true},
        {"\xe2\x82\xac", false}, {"\x1bx", false}, {"\x1b[M !", true}, {"\x1b_", true},
    };
    for (const auto& [bytes, awaiting] : cases) {
        KeyDecoder decoder;
        Events events;
        decoder.feed(bytes, events);
        EXPECT_EQ(decoder.awaitingMoreBytes(), awaiting) << testing::PrintToString(bytes);
    }
}

// What the escape timeout makes of bytes left waiting: `waiting` is fed,
// then the timeout comes, then `later` is fed and the timeout comes again.
struct TimeoutCase {
    const char* name;
    std::string waiting;
    Events beforeTimeout;
    std::string later;
    Events events;
};

TEST(KeyDecoder, TimeoutSettlesWhatIsWaitingAndDecodingGoesOn) {
    using key_code::down;
    const std::string next = "a\x1b[B";
    const Events nextEvents = {key('a'), extended(down)};
    const TimeoutCase cases[] = {
        {"a lone ESC is the Escape key", "\x1b", {}, "", {key(27)}},
        {"ESC _ without a reply is both keys", "\x1b_", {}, "", {key(27), key('_')}},
        {"ESC ESC is one Escape key, then a waiting ESC", "\x1b\x1b", {key(27)}, "", {key(27), key(27)}},
        // A terminal sending Latin-1 sends é as the single byte E9.
        {"an unfinished UTF-8 character keeps its bytes as keys", "\xe9", {}, "\xc3", {key(0xe9), key(0xc3)}},
        // Unfinished sequences are dropped.
        {"CSI", "\x1b[", {}, next, nextEvents},
        {"CSI with parameters", "\x1b[1;5", {}, next, nextEvents},
        {"SS3", "\x1bO", {}, next, nextEvents},
        {"console function key", "\x1b[[", {}, next, nextEvents},
        {"graphics reply", "\x1b_Gi=31;OK", {}, next, nextEvents},
        {"graphics reply without its final backslash", "\x1b_G;OK\x1b", {}, next, nextEvents},
        {"mouse report", "\x1b[M!", {}, next, nextEvents},
    };
    for (const TimeoutCase& c : cases) {
        KeyDecoder decoder;
        Events events;
        decoder.feed(c.waiting, events);
        EXPECT_EQ(events, c.beforeTimeout) << c.name;
        EXPECT_TRUE(decoder.awaitingMoreBytes()) << c.name;
        decoder.timeout(events);
        EXPECT_FALSE(decoder.awaitingMoreBytes()) << c.name;
        decoder.feed(c.later, events);
        decoder.timeout(events);
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST(KeyDecoder, OverlongSequencesAreDroppedWholeAndWhatFollowsIsDecoded) {
    const std::string manyDigits(10000, '1');
    const std::string manyLetters(10000, 'A');
    expectCases({
        {"endless parameters", "\x1b[" + manyDigits + "Az", {key('z')}},
        {"huge number", "\x1b[" + std::string(40, '9') + "~\x1b[99999999999;5Az", {extended(key_code::up), key('z')}},
        {"huge kitty reply", "\x1b_G" + manyLetters + "\x1b\\z", {key('z')}},
        {"kitty reply just under the cap", "\x1b_G" + std::string(4096, 'k') + "\x1b\\",
         {reply(TerminalReply::Kind::KittyGraphics, {}, std::string(4096, 'k'))}},
    });
}

}  // namespace
}  // namespace landscape::terminal
