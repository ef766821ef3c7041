#pragma once
// Turns the bytes a terminal sends into keystrokes, break requests and
// replies to the program's own queries. Replies never become keystrokes.
//
// The program has no Alt keys: ESC followed by anything that does not begin
// a sequence a terminal sends (CSI "ESC [", SS3 "ESC O", the kitty graphics
// reply "ESC _ G") is the Escape key, typed ahead of the keys after it.

#include <string>
#include <string_view>
#include <vector>

#include "screens/keys.h"

namespace landscape::terminal {

struct TerminalReply {
    enum class Kind {
        KittyGraphics,        // ESC _ G ... ESC \  (text: what stands between "G" and ESC \)
        PrimaryAttributes,    // CSI ? Ps ; ... c   (numbers: the attributes)
        SecondaryAttributes,  // CSI > Ps ; ... c   (numbers: type, version, ...)
        WindowPixels,       // CSI 4 ; height ; width t
        CellPixels,         // CSI 6 ; height ; width t
        SixelGeometry,      // CSI ? 2 ; status ; width ; height S  (numbers: from the status on)
    };
    Kind kind{};
    std::vector<int> numbers;
    std::string text;
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

struct InputEvent {
    enum class Kind { Key, Break, Reply };
    Kind kind{};
    Keystroke key{};
    TerminalReply reply{};
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class KeyDecoder {
public:
    // Decodes the next bytes of the stream; a sequence may be split over
    // several calls. Events are appended to `events` in stream order.
    void feed(std::string_view bytes, std::vector<InputEvent>& events);

    // True while the bytes seen end inside an escape sequence, a lone ESC or
    // a UTF-8 character, so that the caller should wait up to the escape
    // timeout for more.
    bool awaitingMoreBytes() const;

    // No byte came within the escape timeout: a lone ESC becomes the Escape
    // key (ESC _ the Escape key and "_"), an unfinished UTF-8 character one
    // key for each of its bytes, an unfinished sequence is dropped.
    void timeout(std::vector<InputEvent>& events);

private:
    enum class State {
        Ground,
        Escape,               // after ESC
        ControlSequence,      // after ESC [
        LinuxFunctionKey,     // after ESC [ [
        SingleShift,          // after ESC O
        MouseReport,          // the three raw bytes after ESC [ M
        ApplicationStart,     // after ESC _: a kitty reply when G follows
        KittyReply,           // after ESC _ G
        KittyReplyEscape,     // ESC inside a kitty reply
        Utf8,                 // inside a multi-byte UTF-8 character
    };

    void decode(unsigned char byte, std::vector<InputEvent>& events);
    void decodeGround(unsigned char byte, bool afterCarriageReturn, std::vector<InputEvent>& events);
    void decodeEscape(unsigned char byte, std::vector<InputEvent>& events);
    void decodeControlSequence(unsigned char byte, std::vector<InputEvent>& events);
    void decodeLinuxFunctionKey(unsigned char byte, std::vector<InputEvent>& events);
    void decodeSingleShift(unsigned char byte, std::vector<InputEvent>& events);
    void decodeMouseReport();
    void decodeApplicationStart(unsigned char byte, std::vector<InputEvent>& events);
    void decodeKittyReply(unsigned char byte, std::vector<InputEvent>& events);
    void decodeKittyReplyEscape(unsigned char byte, std::vector<InputEvent>& events);
    void decodeUtf8(unsigned char byte, std::vector<InputEvent>& events);

    void beginUtf8(unsigned char lead, std::vector<InputEvent>& events);
    void finishControlSequence(unsigned char finalByte, std::vector<InputEvent>& events);
    void finishKittyReply(std::vector<InputEvent>& events);
    void emitPendingBytesAsKeys(std::vector<InputEvent>& events);
    void abandonAndRedecode(unsigned char byte, std::vector<InputEvent>& events);
    void keep(unsigned char byte);
    void enter(State state);

    State state_ = State::Ground;
    // The stored part of the sequence under way: the parameters of a control
    // sequence, the text of a kitty reply, or the bytes of a UTF-8 character.
    std::string pending_;
    bool overlong_ = false;  // pending_ hit its cap: the sequence is dropped
    int utf8BytesLeft_ = 0;
    unsigned char utf8Low_ = 0, utf8High_ = 0;  // the range of the next byte
    int mouseBytesLeft_ = 0;
    bool afterCarriageReturn_ = false;
};

}  // namespace landscape::terminal
