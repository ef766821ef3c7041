#pragma once
// Test helper: decodes the sixel subset the program writes (one DCS image
// with raster attributes, RGB colour registers, repeats, carriage returns
// and new lines) into colour registers per pixel. Anything else is a fault.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace landscape::testing {

struct DecodedSixel {
    std::vector<int> parameters;         // of the DCS, before 'q'
    std::vector<int> rasterAttributes;   // Pan; Pad; Ph; Pv
    std::map<int, std::array<int, 3>> registers;  // RGB in percent
    int width = 0, height = 0;           // from the raster attributes
    std::vector<int> pixels;             // register per pixel, -1 where never painted
    int paintedOutside = 0;              // sixel pixels beyond width x height
    int bands = 0;                       // six-pixel bands begun
    bool endsWithNewLine = false;        // '-' right before the string terminator
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

namespace sixel_decoder_detail {

inline int readNumber(std::string_view text, std::size_t& i) {
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000) value = value * 10 + (text[i++] - '0');
    return value;
}

inline std::vector<int> readNumbers(std::string_view text, std::size_t& i) {
    std::vector<int> numbers{readNumber(text, i)};
    while (i < text.size() && text[i] == ';') numbers.push_back(readNumber(text, ++i));
    return numbers;
}

}  // namespace sixel_decoder_detail

// nullopt on anything outside the subset, or a missing terminator.
inline std::optional<DecodedSixel> decodeSixel(std::string_view bytes) {
    using sixel_decoder_detail::readNumber;
    using sixel_decoder_detail::readNumbers;
    DecodedSixel image;
    if (bytes.substr(0, 2) != "\x1bP") return std::nullopt;
    std::size_t i = 2;
    image.parameters = readNumbers(bytes, i);
    if (i >= bytes.size() || bytes[i++] != 'q') return std::nullopt;
    if (i >= bytes.size() || bytes[i++] != '"') return std::nullopt;
    image.rasterAttributes = readNumbers(bytes, i);
    if (image.rasterAttributes.size() != 4) return std::nullopt;
    image.width = image.rasterAttributes[2];
    image.height = image.rasterAttributes[3];
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
    int x = 0, band = 0, colour = 0;
    image.bands = 1;
    char previous = 0;
    while (i < bytes.size() && bytes[i] != '\x1b') {
        const char c = bytes[i++];
        int repeat = 1;
        char sixel = c;
        if (c == '#') {
            const std::vector<int> numbers = readNumbers(bytes, i);
            colour = numbers[0];
            if (numbers.size() == 5 && numbers[1] == 2) image.registers[colour] = {numbers[2], numbers[3], numbers[4]};
            else if (numbers.size() != 1) return std::nullopt;
            previous = c;
            continue;
        }
        if (c == '$') { x = 0; previous = c; continue; }
        if (c == '-') { x = 0; ++band; ++image.bands; previous = c; continue; }
        if (c == '!') {
            repeat = readNumber(bytes, i);
            if (i >= bytes.size()) return std::nullopt;
            sixel = bytes[i++];
        }
        if (sixel < '?' || sixel > '~') return std::nullopt;
        const int bits = sixel - '?';
        for (int k = 0; k < repeat; ++k, ++x) {
            for (int bit = 0; bit < 6; ++bit) {
                if (!(bits & (1 << bit))) continue;
                const int y = band * 6 + bit;
                if (x < image.width && y < image.height) image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
                else ++image.paintedOutside;
            }
        }
        previous = sixel;
    }
    if (bytes.substr(i) != "\x1b\\") return std::nullopt;
    image.endsWithNewLine = previous == '-';
    return image;
}

}  // namespace landscape::testing
