#include "terminal/picture_sixel.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace landscape::terminal {

namespace {

constexpr int colourCount = 4;
constexpr int screenWidth = GraphicsScreen::width;
constexpr char firstSixel = '?';  // the sixel with no pixel set

// P1 9: square pixels; P2 1: pixels not painted keep what is there, which
// does not matter since every pixel is painted; raster attributes: pixel
// aspect 1:1 and the image size. Registers in percent of full intensity.
constexpr std::string_view colourRegisters =
    "#0;2;0;0;0#1;2;0;67;67#2;2;67;0;0#3;2;67;67;67";

void appendNumber(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendRun(std::string& out, std::uint8_t bits, int count) {
    const char sixel = static_cast<char>(firstSixel + bits);
    if (count > 3) {
        out += '!';
        appendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// The six (or fewer, at the bottom) image rows of one band, as a bit mask
// per colour and source column.
using BandMasks = std::array<std::array<std::uint8_t, screenWidth>, colourCount>;

class SixelEncoder {
public:
    SixelEncoder(const GraphicsScreen& screen, PixelArea area) : screen_(screen), area_(area) {
        // Nearest neighbour: image column x shows source column x * 320 / width.
        for (int x = 0; x < area.width; ++x) ++columnWidths_[static_cast<long long>(x) * screenWidth / area.width];
    }

    std::string encode() {
        std::string out = "\x1bP9;1q\"1;1;";
        appendNumber(out, area_.width);
        out += ';';
        appendNumber(out, area_.height);
        out += colourRegisters;
        for (int top = 0; top < area_.height; top += sixelBandHeight) {
            if (top > 0) out += '-';
            appendBand(out, top);
        }
        out += "\x1b\\";
        return out;
    }

private:
    // Returns the colours that occur in the band, one bit each.
    unsigned collectMasks(int top, int rowCount) {
        for (auto& colour : masks_) colour.fill(0);
        unsigned present = 0;
        for (int k = 0; k < rowCount; ++k) {
            const long long sourceRow = static_cast<long long>(top + k) * GraphicsScreen::height / area_.height;
            const std::uint8_t* row = &screen_.pixels[sourceRow * screenWidth];
            const std::uint8_t bit = static_cast<std::uint8_t>(1 << k);
            for (int x = 0; x < screenWidth; ++x) {
                const int colour = row[x] & 3;
                masks_[colour][x] |= bit;
                present |= 1u << colour;
            }
        }
        return present;
    }

    void appendBand(std::string& out, int top) {
        const int rowCount = std::min(sixelBandHeight, area_.height - top);
        const unsigned present = collectMasks(top, rowCount);
        // The whole band black first; the other colours paint over it.
        out += "#0";
        appendRun(out, static_cast<std::uint8_t>((1 << rowCount) - 1), area_.width);
        for (int colour = 1; colour < colourCount; ++colour) {
            if (!(present & (1u << colour))) continue;
            out += "$#";
            out += static_cast<char>('0' + colour);
            appendColourRuns(out, masks_[colour]);
        }
    }

    void appendColourRuns(std::string& out, const std::array<std::uint8_t, screenWidth>& bits) {
        std::uint8_t runBits = 0;
        int runLength = 0;
        for (int x = 0; x < screenWidth; ++x) {
            if (columnWidths_[x] == 0) continue;  // a column dropped when shrinking
            if (bits[x] != runBits) {
                appendRun(out, runBits, runLength);
                runBits = bits[x];
                runLength = 0;
            }
            runLength += columnWidths_[x];
        }
        if (runBits != 0) appendRun(out, runBits, runLength);  // a trailing empty run says nothing
    }

    const GraphicsScreen& screen_;
    const PixelArea area_;
    std::array<int, screenWidth> columnWidths_{};
    BandMasks masks_{};
};

}  // namespace

PixelArea sixelPictureArea(const TerminalSize& size) {
    return fitPicturePixels(size, sixelBandHeight, sixelWidest);
}

std::string encodeSixel(const GraphicsScreen& screen, PixelArea area) {
    if (area.width < 1 || area.height < 1) return "";
    return SixelEncoder(screen, area).encode();
}

std::string sixelShowPicture(const GraphicsScreen& screen, const TerminalSize& size) {
    const PixelArea area = sixelPictureArea(size);
    if (area.width == 0) return "";
    return "\x1b[H" + encodeSixel(screen, area);
}

}  // namespace landscape::terminal
