#include "app/command_line/printable.h"

#include <cstdint>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <langinfo.h>

#include <clocale>
#endif

namespace landscape {
namespace {

// A character no message should carry: it moves the cursor, ends a line or
// turns the text around it.
bool harmful(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the well-formed UTF-8 character at the start of `text`
// (its value in `c`), or 0.
std::size_t characterAt(std::string_view text, std::uint32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
        c = c << 6 | (next & 0x3F);
    }
    return length;
}

bool environmentShowsUtf8() {
#ifdef _WIN32
    // A console shows UTF-8 in its UTF-8 code page; a file or a pipe takes it as it is.
    DWORD mode = 0;
    const HANDLE error = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    return !GetConsoleMode(error, &mode) || GetConsoleOutputCP() == CP_UTF8;
#else
    // setlocale with "" takes the locale from the environment; the program's
    // own is put back, so that nothing else changes.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, "")) return false;
    const std::string_view codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8";
#endif
}

}  // namespace

std::string printable(std::string_view text, bool utf8) {
    std::string shown;
    while (!text.empty()) {
        std::uint32_t c = 0;
        const std::size_t length = characterAt(text, c);
        const bool keep = length > 0 && !harmful(c) && (utf8 || length == 1);
        const std::size_t taken = length > 0 ? length : 1;
        shown.append(keep ? std::string(text.substr(0, taken)) : std::string(taken, '?'));
        text.remove_prefix(taken);
    }
    return shown;
}

std::string printable(std::string_view text) { return printable(text, environmentShowsUtf8()); }

}  // namespace landscape
