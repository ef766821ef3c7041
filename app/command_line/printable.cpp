#include "app/command_line/printable.h"

#include <cstdint>
#include <optional>

#include "utf8/lead_byte.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <cstdlib>

#include "utf8/locale_utf8.h"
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
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    const std::optional<Utf8Lead> expected = utf8Lead(lead);
    if (!expected) return 0;
    const std::size_t length = static_cast<std::size_t>(expected->continuationBytes) + 1;
    if (text.size() < length) return 0;
    c = lead & (0x7F >> length);  // the lead's own bits
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? expected->secondLow : 0x80) || next > (i == 1 ? expected->secondHigh : 0xBF)) return 0;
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
    return localeIsUtf8([](const char* name) { return std::getenv(name); });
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
