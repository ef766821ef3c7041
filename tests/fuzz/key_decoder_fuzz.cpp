// The key decoder, the one parser of bytes from outside, fed with random
// terminal input. It must not crash, must give the same events however the
// bytes are split into reads, and must deliver each of the terminal's
// replies as a reply, never as keys, wherever it stands between keys.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/bytes/key_decoder.h"

namespace {

using namespace landscape::terminal;
using Events = std::vector<InputEvent>;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "key decoder fuzz: %s\n", what);
    std::abort();
}

Events decodeWhole(std::string_view bytes) {
    KeyDecoder decoder;
    Events events;
    decoder.feed(bytes, events);
    return events;
}

// Cut wherever the bit of `cuts` for that position is set.
Events decodeSplit(std::string_view bytes, std::uint64_t cuts) {
    KeyDecoder decoder;
    Events events;
    std::size_t start = 0;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if ((cuts >> (i % 64)) & 1) {
            decoder.feed(bytes.substr(start, i - start), events);
            start = i;
        }
    }
    decoder.feed(bytes.substr(start), events);
    return events;
}

// A reply the terminal may send to the start's queries, its numbers taken
// from `n`.
std::string reply(unsigned kind, unsigned a, unsigned b) {
    const std::string x = std::to_string(a), y = std::to_string(b);
    switch (kind % 7) {
        case 0: return "\x1b[?" + x + ";4;" + y + "c";
        case 1: return "\x1b[>" + x + ";" + y + ";0c";
        case 2: return "\x1b[4;" + x + ";" + y + "t";
        case 3: return "\x1b[6;" + x + ";" + y + "t";
        case 4: return "\x1b[?2;0;" + x + ";" + y + "S";
        case 5: return "\x1b_Gi=31;" + x + "\x1b\\";
        default: return "\x1b_Gi=" + y + ";OK\x07";
    }
}

// The longest prefix after which the decoder waits for nothing: where a
// reply may begin.
std::size_t settledPrefix(std::string_view bytes) {
    KeyDecoder decoder;
    Events ignored;
    std::size_t settled = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        decoder.feed(bytes.substr(i, 1), ignored);
        if (!decoder.awaitingMoreBytes()) settled = i + 1;
    }
    return settled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 11) return 0;
    std::uint64_t cuts = 0;
    for (int i = 0; i < 8; ++i) cuts = cuts << 8 | data[i];
    const unsigned kind = data[8], a = data[9] * 37u, b = data[10] * 1009u;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 11), size - 11);

    const Events whole = decodeWhole(bytes);
    require(decodeSplit(bytes, cuts) == whole, "a split changed the events");
    require(decodeSplit(bytes, ~std::uint64_t{0}) == whole, "byte by byte changed the events");

    const std::string answer = reply(kind, a, b);
    const Events answered = decodeWhole(answer);
    require(answered.size() == 1 && answered[0].kind == InputEvent::Kind::Reply, "a reply is not one reply");

    const std::size_t at = settledPrefix(bytes);
    const std::string_view before = bytes.substr(0, at), after = bytes.substr(at);
    Events expected = decodeWhole(before);
    expected.push_back(answered[0]);
    for (const InputEvent& event : decodeWhole(after)) expected.push_back(event);
    const std::string mixed = std::string(before) + answer + std::string(after);
    require(decodeWhole(mixed) == expected, "a reply between keys changed the keys");
    require(decodeSplit(mixed, cuts) == expected, "a split reply between keys changed the keys");
    return 0;
}
