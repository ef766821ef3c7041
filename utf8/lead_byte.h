#pragma once

#include <optional>

namespace landscape {

// What the first byte of a UTF-8 character says of the bytes after it.
struct Utf8Lead {
    int continuationBytes;
    unsigned char secondLow, secondHigh;  // excludes overlong forms, surrogates, > U+10FFFF
};

// Nothing for a byte no well-formed character of two or more bytes starts with.
constexpr std::optional<Utf8Lead> utf8Lead(unsigned char byte) {
    if (byte >= 0xc2 && byte <= 0xdf) return Utf8Lead{1, 0x80, 0xbf};
    if (byte == 0xe0) return Utf8Lead{2, 0xa0, 0xbf};
    if (byte == 0xed) return Utf8Lead{2, 0x80, 0x9f};
    if (byte >= 0xe1 && byte <= 0xef) return Utf8Lead{2, 0x80, 0xbf};
    if (byte == 0xf0) return Utf8Lead{3, 0x90, 0xbf};
    if (byte == 0xf4) return Utf8Lead{3, 0x80, 0x8f};
    if (byte >= 0xf1 && byte <= 0xf3) return Utf8Lead{3, 0x80, 0xbf};
    return std::nullopt;
}

}  // namespace landscape
