#pragma once
// Included ahead of every file of the WebAssembly build (see
// cmake/toolchains/wasm.cmake). Emscripten's C++ library predates the
// shortest-text std::to_chars for floating-point values and declares it
// deleted; this gives the same text, built from correctly rounded printf
// digits: the fewest digits that read back as the same value, in fixed or
// scientific form, whichever is shorter (fixed on a tie). Other arguments
// go to the library's own to_chars.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

template <typename... Arguments>
auto landscape_to_chars(char* first, char* last, Arguments... arguments)
    -> decltype(std::to_chars(first, last, arguments...)) {
    return std::to_chars(first, last, arguments...);
}

inline to_chars_result landscape_to_chars(char* first, char* last, float value) {
    std::string text;
    if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        char scientific[32];
        for (int precision = 0; precision < 9; ++precision) {
            std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
            if (std::strtof(scientific, nullptr) == value) break;
        }
        std::string digits;
        const char* p = scientific;
        const bool negative = *p == '-';
        if (negative) ++p;
        for (; *p != 'e'; ++p) {
            if (*p != '.') digits += *p;
        }
        const int exponent = std::atoi(p + 1);
        const std::size_t count = digits.size();
        std::string fixed;
        if (exponent < 0) {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (const auto whole = static_cast<std::size_t>(exponent) + 1; count <= whole) {
            fixed = digits + std::string(whole - count, '0');
        } else {
            fixed = digits.substr(0, whole) + "." + digits.substr(whole);
        }
        char exponentText[8];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        const std::string shortScientific =
            digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + exponentText;
        text = (negative ? "-" : "") + (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
    }
    if (static_cast<long>(text.size()) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

}  // namespace std

#define to_chars landscape_to_chars
