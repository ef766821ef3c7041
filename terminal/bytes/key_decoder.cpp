#include "terminal/bytes/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "terminal/bytes/tuning.h"
#include "utf8/lead_byte.h"

namespace landscape::terminal {
namespace {

constexpr unsigned char escapeByte = 0x1b;
constexpr unsigned char bellByte = 0x07;
constexpr unsigned char breakByte = 0x03;

// Bigger parameters mean nothing to us; the cap keeps the arithmetic in range.
constexpr int maxParameter = 1'000'000;

InputEvent keyEvent(Keystroke key) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    return event;
}

InputEvent characterEvent(unsigned char code) { return keyEvent(Keystroke::character(code)); }

InputEvent breakEvent() {
    InputEvent event;
    event.kind = InputEvent::Kind::Break;
    return event;
}

InputEvent replyEvent(TerminalReply::Kind kind, std::vector<int> numbers, std::string text = {}) {
    InputEvent event;
    event.kind = InputEvent::Kind::Reply;
    event.reply.kind = kind;
    event.reply.numbers = std::move(numbers);
    event.reply.text = std::move(text);
    return event;
}

bool isPrintable(unsigned char byte) { return byte >= 0x20 && byte <= 0x7e; }
bool isParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }

struct ParsedSequence {
    char marker = 0;            // a private marker ('?', '>', ...) before the numbers
    bool unusualBytes = false;  // intermediates or misplaced markers: no key of ours
    std::vector<int> numbers;   // empty parameters count as 0; sub-parameters are skipped
};

// Takes apart what stands between CSI and the final byte. ">1;20" gives the marker '>' and {1,
// 20}, "38:2;5" gives {38, 5}, and ";" gives {0, 0}; an empty body, or a marker alone, gives no
// numbers at all.
ParsedSequence parseParameters(std::string_view body) {
    ParsedSequence parsed;
    if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
        parsed.marker = body.front();
        body.remove_prefix(1);
    }
    if (body.empty()) return parsed;
    int number = 0;
    bool inSubParameter = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            // Capping at each digit means the product starts from at most 1,000,000, so however
            // many digits arrive, it stays within a 32-bit int.
            if (!inSubParameter) number = std::min(number * 10 + (c - '0'), maxParameter);
        } else if (c == ';') {
            parsed.numbers.push_back(number);
            number = 0;
            inSubParameter = false;
        } else if (c == ':') {
            inSubParameter = true;
        } else {
            parsed.unusualBytes = true;
        }
    }
    // The last number has no semicolon after it to store it.
    parsed.numbers.push_back(number);
    return parsed;
}

// Keys named by the final byte: CSI A, SS3 A, CSI 1;5A, ...
std::optional<std::uint8_t> keyOfFinalByte(unsigned char finalByte) {
    switch (finalByte) {
        case 'A': return key_code::up;
        case 'B': return key_code::down;
        case 'C': return key_code::right;
        case 'D': return key_code::left;
        case 'H': return key_code::home;
        case 'F': return key_code::end;
        case 'P': return key_code::f1;
        case 'Q': return key_code::f1 + 1;
        case 'R': return key_code::f1 + 2;
        case 'S': return key_code::f1 + 3;
        default: return std::nullopt;
    }
}

// Keys named by the number of CSI <number> ~ (both the xterm and rxvt numbering).
std::optional<std::uint8_t> keyOfTildeNumber(int number) {
    switch (number) {
        case 1: case 7: return key_code::home;
        case 2: return key_code::insert;
        case 3: return key_code::del;
        case 4: case 8: return key_code::end;
        case 5: return key_code::pageUp;
        case 6: return key_code::pageDown;
        case 23: return key_code::f11;
        case 24: return key_code::f12;
        default: break;
    }
    // The numbering leaves out 16 and 22, hence two ranges: 15 is F5, 17 is F6 and 21 is F10.
    if (number >= 11 && number <= 15) return key_code::f1 + (number - 11);  // F1..F5
    if (number >= 17 && number <= 21) return key_code::f1 + 5 + (number - 17);  // F6..F10
    return std::nullopt;
}

std::optional<InputEvent> replyOfSequence(const ParsedSequence& parsed, unsigned char finalByte) {
    const std::vector<int>& n = parsed.numbers;
    if (parsed.marker == '?' && finalByte == 'c') {
        return replyEvent(TerminalReply::Kind::PrimaryAttributes, n);
    }
    if (parsed.marker == '>' && finalByte == 'c') {
        return replyEvent(TerminalReply::Kind::SecondaryAttributes, n);
    }
    // The graphics attribute reports; only the sixel geometry means
    // anything to us, the others are swallowed as unknown sequences.
    if (parsed.marker == '?' && finalByte == 'S' && n.size() > 1 && n[0] == 2) {
        // The leading 2 only selects the report and is cut off: CSI ? 2 ; 0 ; 1000 ; 800 S gives
        // {0, 1000, 800}.
        return replyEvent(TerminalReply::Kind::SixelGeometry, {n.begin() + 1, n.end()});
    }
    // Without a marker the count must be exactly three. CSI 6 ; 18 ; 9 t gives CellPixels {18, 9},
    // height before width.
    if (parsed.marker == 0 && finalByte == 't' && n.size() == 3) {
        if (n[0] == 4) return replyEvent(TerminalReply::Kind::WindowPixels, {n[1], n[2]});
        if (n[0] == 6) return replyEvent(TerminalReply::Kind::CellPixels, {n[1], n[2]});
    }
    return std::nullopt;
}

std::optional<InputEvent> eventOfSequence(std::string_view body, unsigned char finalByte) {
    const ParsedSequence parsed = parseParameters(body);
    if (parsed.unusualBytes) return std::nullopt;
    // Replies are tried before the marker test below, which turns away every sequence with a
    // marker, as no key has one.
    if (auto reply = replyOfSequence(parsed, finalByte)) return reply;
    if (parsed.marker != 0) return std::nullopt;
    std::optional<std::uint8_t> key;
    if (finalByte == '~') {
        // Only the first number names the key; a modifier after it is ignored, so CSI 3 ; 5 ~ is
        // plain Delete.
        if (!parsed.numbers.empty()) key = keyOfTildeNumber(parsed.numbers.front());
    } else {
        // The numbers are not looked at here, so CSI 1 ; 5 A is the same Up key as CSI A.
        key = keyOfFinalByte(finalByte);
    }
    if (!key) return std::nullopt;
    return keyEvent(Keystroke::extended(*key));
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& events) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // range tests.
    for (char c : bytes) decode(static_cast<unsigned char>(c), events);
}

bool KeyDecoder::awaitingMoreBytes() const { return state_ != State::Ground; }

void KeyDecoder::timeout(std::vector<InputEvent>& events) {
    if (state_ == State::Escape || state_ == State::ApplicationStart) {
        events.push_back(characterEvent(char_code::escape));
    }
    if (state_ == State::ApplicationStart) events.push_back(characterEvent('_'));
    // An unfinished character may be a single byte from a terminal that does
    // not send UTF-8: the user pressed a key, so it must not vanish.
    if (state_ == State::Utf8) emitPendingBytesAsKeys(events);
    // This comes last because it empties the bytes that the line above turns into keys.
    enter(State::Ground);
}

void KeyDecoder::decode(unsigned char byte, std::vector<InputEvent>& events) {
    // The flag is taken and cleared for each byte, so it covers only the byte right after a
    // carriage return, even when that comes in a later feed. CR LF LF gives two Enters: the first
    // LF is swallowed, the second counts.
    const bool afterCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    switch (state_) {
        case State::Ground: return decodeGround(byte, afterCarriageReturn, events);
        case State::Escape: return decodeEscape(byte, events);
        case State::ControlSequence: return decodeControlSequence(byte, events);
        case State::LinuxFunctionKey: return decodeLinuxFunctionKey(byte, events);
        case State::SingleShift: return decodeSingleShift(byte, events);
        case State::MouseReport: return decodeMouseReport();
        case State::ApplicationStart: return decodeApplicationStart(byte, events);
        case State::KittyReply: return decodeKittyReply(byte, events);
        case State::KittyReplyEscape: return decodeKittyReplyEscape(byte, events);
        case State::Utf8: return decodeUtf8(byte, events);
    }
}

// Decodes a byte that stands outside any sequence. Other handlers also call it for a byte that
// ended their sequence early; they must enter Ground first, since this may itself begin a new
// sequence.
void KeyDecoder::decodeGround(unsigned char byte, bool afterCarriageReturn,
                              std::vector<InputEvent>& events) {
    if (byte >= 0x80) return beginUtf8(byte, events);
    switch (byte) {
        case 0: return;
        case escapeByte: return enter(State::Escape);
        case breakByte: return events.push_back(breakEvent());
        case '\r':
            afterCarriageReturn_ = true;
            return events.push_back(characterEvent(char_code::enter));
        case '\n':
            // Pasted text may end its lines with CR LF: that is one Enter.
            if (!afterCarriageReturn) events.push_back(characterEvent(char_code::enter));
            return;
        case '\b': case 0x7f: return events.push_back(characterEvent(char_code::backspace));
        // Control bytes not listed above, such as Tab, pass with their own code.
        default: return events.push_back(characterEvent(byte));
    }
}

void KeyDecoder::decodeEscape(unsigned char byte, std::vector<InputEvent>& events) {
    switch (byte) {
        case '[': return enter(State::ControlSequence);
        case 'O': return enter(State::SingleShift);
        case '_': return enter(State::ApplicationStart);
        default: break;
    }
    // No sequence a terminal sends goes on so: the ESC was the Escape key,
    // typed ahead of the next key while the program was busy.
    enter(State::Ground);
    events.push_back(characterEvent(char_code::escape));
    // After ESC ESC the first is reported as a key at once, while the second puts the decoder back
    // into the Escape state to wait for what follows.
    decodeGround(byte, false, events);
}

void KeyDecoder::decodeApplicationStart(unsigned char byte, std::vector<InputEvent>& events) {
    if (byte == 'G') return enter(State::KittyReply);
    enter(State::Ground);
    events.push_back(characterEvent(char_code::escape));
    events.push_back(characterEvent('_'));
    decodeGround(byte, false, events);
}

void KeyDecoder::decodeControlSequence(unsigned char byte, std::vector<InputEvent>& events) {
    // '[' also counts as a final byte, so this test must come before isFinal. It applies only
    // directly after CSI.
    if (byte == '[' && pending_.empty() && !overlong_) return enter(State::LinuxFunctionKey);
    if (isParameterOrIntermediate(byte)) return keep(byte);
    if (isFinal(byte)) return finishControlSequence(byte, events);
    // Left over here are control bytes, 0x7f and bytes from 0x80 up: Ctrl+C after "ESC [ 1" drops
    // the sequence and gives a Break.
    abandonAndRedecode(byte, events);
}

void KeyDecoder::finishControlSequence(unsigned char finalByte, std::vector<InputEvent>& events) {
    // Worked out before enter clears both members it reads. Only the bare CSI M is followed by raw
    // bytes; a report with parameters carries its data in them.
    const bool isMouseReport = finalByte == 'M' && pending_.empty() && !overlong_;
    // An overlong sequence is ignored whole, as its cut-off parameters could be taken for
    // something else.
    if (!overlong_) {
        if (auto event = eventOfSequence(pending_, finalByte)) events.push_back(std::move(*event));
    }
    enter(State::Ground);
    if (isMouseReport) {
        // A mouse report left switched on by an earlier program: its three
        // raw bytes must not turn into characters.
        enter(State::MouseReport);
        mouseBytesLeft_ = 3;
    }
}

// A to E are F1 to F5; other printable bytes end the sequence without an event.
void KeyDecoder::decodeLinuxFunctionKey(unsigned char byte, std::vector<InputEvent>& events) {
    if (!isPrintable(byte)) return abandonAndRedecode(byte, events);
    enter(State::Ground);
    if (byte >= 'A' && byte <= 'E') {
        events.push_back(keyEvent(Keystroke::extended(key_code::f1 + (byte - 'A'))));
    }
}

void KeyDecoder::decodeSingleShift(unsigned char byte, std::vector<InputEvent>& events) {
    // Some terminals put a modifier number between ESC O and the final byte.
    if (byte >= '0' && byte <= '?') return keep(byte);
    if (!isFinal(byte)) return abandonAndRedecode(byte, events);
    // This throws away the modifier kept above, so ESC O 5 P is F1 just like ESC O P.
    enter(State::Ground);
    if (auto key = keyOfFinalByte(byte)) events.push_back(keyEvent(Keystroke::extended(*key)));
}

// Counts the bytes without looking at them: their values are arbitrary, and a 0x03 or ESC among
// them must not act as Ctrl+C or begin a sequence.
void KeyDecoder::decodeMouseReport() {
    if (--mouseBytesLeft_ == 0) enter(State::Ground);
}

void KeyDecoder::decodeKittyReply(unsigned char byte, std::vector<InputEvent>& events) {
    if (byte == escapeByte) {
        // Set directly, not through enter, which would empty the reply text collected so far.
        state_ = State::KittyReplyEscape;
        return;
    }
    // BEL is accepted as an end of the reply as well as ESC \. Other bytes, control bytes
    // included, count as text until one of the two arrives.
    if (byte == bellByte) return finishKittyReply(events);
    keep(byte);
}

void KeyDecoder::decodeKittyReplyEscape(unsigned char byte, std::vector<InputEvent>& events) {
    if (byte == '\\') return finishKittyReply(events);
    // Not a string terminator: keep swallowing, as the reply's own bytes.
    if (byte == escapeByte) return;
    // The ESC was held back until the next byte showed that it did not end the reply; now both
    // join the text. Here too enter would lose what is stored.
    state_ = State::KittyReply;
    keep(escapeByte);
    keep(byte);
}

void KeyDecoder::finishKittyReply(std::vector<InputEvent>& events) {
    if (!overlong_) events.push_back(replyEvent(TerminalReply::Kind::KittyGraphics, {}, pending_));
    enter(State::Ground);
}

void KeyDecoder::beginUtf8(unsigned char lead, std::vector<InputEvent>& events) {
    const std::optional<Utf8Lead> expected = utf8Lead(lead);
    // A byte that cannot begin a character becomes a key at once, as there is nothing to wait for.
    if (!expected) return events.push_back(characterEvent(lead));
    enter(State::Utf8);
    pending_.push_back(static_cast<char>(lead));
    utf8BytesLeft_ = expected->continuationBytes;
    utf8Low_ = expected->secondLow;
    utf8High_ = expected->secondHigh;
}

void KeyDecoder::decodeUtf8(unsigned char byte, std::vector<InputEvent>& events) {
    // The bytes so far were not UTF-8 after all: 0xe9 followed by 'a' gives a key for 0xe9, then
    // one for 'a'. The pending bytes go out first to keep the stream's order.
    if (byte < utf8Low_ || byte > utf8High_) {
        emitPendingBytesAsKeys(events);
        enter(State::Ground);
        return decodeGround(byte, false, events);
    }
    pending_.push_back(static_cast<char>(byte));
    // Only the second byte has a narrowed range, so the general one applies from here on.
    utf8Low_ = 0x80;
    utf8High_ = 0xbf;
    if (--utf8BytesLeft_ > 0) return;
    // A whole character gives a single key that carries its lead byte as the code: C3 A9 gives
    // 0xC3. The lead is read before enter clears it.
    const auto lead = static_cast<unsigned char>(pending_.front());
    enter(State::Ground);
    events.push_back(characterEvent(lead));
}

void KeyDecoder::emitPendingBytesAsKeys(std::vector<InputEvent>& events) {
    for (char c : pending_) events.push_back(characterEvent(static_cast<unsigned char>(c)));
}

// A byte that cannot belong to the sequence under way ends it unfinished:
// the sequence is dropped and the byte decoded on its own (a Ctrl+C is never lost).
void KeyDecoder::abandonAndRedecode(unsigned char byte, std::vector<InputEvent>& events) {
    enter(State::Ground);
    decodeGround(byte, false, events);
}

// Past the cap, bytes are no longer stored but the state stays the same, so the handlers still
// find the sequence's end and the rest does not spill out as keys.
void KeyDecoder::keep(unsigned char byte) {
    if (pending_.size() < tuning::maxStoredSequenceBytes) {
        pending_.push_back(static_cast<char>(byte));
    } else {
        overlong_ = true;
    }
}

// Each state starts with nothing stored. The UTF-8 range and the mouse count are not reset here;
// whoever enters those states sets them afterwards.
void KeyDecoder::enter(State state) {
    state_ = state;
    pending_.clear();
    overlong_ = false;
}

}  // namespace landscape::terminal
