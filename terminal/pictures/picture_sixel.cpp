#include "terminal/pictures/picture_sixel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "screens/palette.h"
#include "terminal/bytes/escape_sequences.h"

namespace landscape::terminal {

namespace {

constexpr int screenWidth = GraphicsScreen::width;
constexpr char firstSixel = '?';  // the sixel with no pixel set
// The largest repeat count in one run: real VT hardware takes no more, so
// longer runs are split.
constexpr long long longestRepeat = 255;
// A run is at most "!255" and the sixel.
constexpr long long longestRunBytes = 5;

// One register for each colour index, in percent of full intensity,
// rounded (0xAA is 67 %): "#index;2;red;green;blue".
std::string colourRegisters() {
    const auto percent = [](std::uint8_t level) { return std::to_string((level * 100 + 127) / 255); };
    std::string registers;
    for (std::size_t index = 0; index < screenPalette.size(); ++index) {
        const PaletteColour& colour = screenPalette[index];
        registers += '#' + std::to_string(index) + ";2;" + percent(colour.red) + ';' + percent(colour.green) + ';' +
                     percent(colour.blue);
    }
    return registers;
}

// The output, appended to a string through a pointer, as appending byte by
// byte is slow (see BM_SixelLargeWindow in bench/picture_bench.cpp). The
// string is lengthened ahead of the writing, a band's worst case at a time,
// geometrically, and cut to what was written at the end: a string that
// keeps its memory from picture to picture (the terminal's output) is then
// neither cleared nor copied again, and no buffer of the whole picture's
// worst case is taken and given back for every picture.
class SixelOutput {
public:
    explicit SixelOutput(std::string& out) : out_(out), end_(out.data() + out.size()) {}
    ~SixelOutput() { out_.resize(written()); }
    SixelOutput(const SixelOutput&) = delete;
    SixelOutput& operator=(const SixelOutput&) = delete;

    // Room for `bytes` more before the next call: twice the length, but no
    // more than the memory the string has where that is room enough.
    void makeRoom(std::size_t bytes) {
        const std::size_t used = written();
        if (out_.size() - used >= bytes) return;
        std::size_t length = std::max(2 * out_.size(), used + bytes);
        if (length > out_.capacity() && used + bytes <= out_.capacity()) length = out_.capacity();
        out_.resize(length);
        end_ = out_.data() + used;
    }

    void put(char c) { *end_++ = c; }
    void put(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
    void putNumber(long long value) { end_ = std::to_chars(end_, end_ + 20, value).ptr; }
    void putRun(std::uint8_t bits, long long count) {
        const char sixel = static_cast<char>(firstSixel + bits);
        for (; count > longestRepeat; count -= longestRepeat) {
            put('!');
            putRepeat(longestRepeat);
            put(sixel);
        }
        if (count > 3) {
            put('!');
            putRepeat(static_cast<int>(count));
            put(sixel);
        } else {
            for (long long i = 0; i < count; ++i) put(sixel);
        }
    }
    // A repeat count, 4 to 255: its digits straight, as a general number's
    // way costs more than the rest of a run.
    void putRepeat(int count) {
        if (count >= 100) put(static_cast<char>('0' + count / 100));
        if (count >= 10) put(static_cast<char>('0' + count / 10 % 10));
        put(static_cast<char>('0' + count % 10));
    }

private:
    std::size_t written() const { return static_cast<std::size_t>(end_ - out_.data()); }

    std::string& out_;
    char* end_;
};

// The most one band of an image `width` pixels wide can take, its "-"
// included: each colour of it (the background's too) starts with "$#c" and
// has at most one run for each source column, and one more for each split
// of a long run.
std::size_t worstBandBytes(int width) {
    const long long runsPerColour = screenWidth + width / longestRepeat + 1;
    return static_cast<std::size_t>(1 + 4 * (3 + runsPerColour * longestRunBytes));
}

using ColumnBits = std::array<std::uint8_t, screenWidth>;

// The pixels of one band (six image rows, fewer at the bottom) by colour:
// for each source column the bits of the rows that show that colour.
struct Band {
    std::array<ColumnBits, 4> bits{};
    unsigned present = 0;  // one bit per colour that occurs
};

class SixelEncoder {
public:
    SixelEncoder(const GraphicsScreen& screen, PixelArea area) : screen_(screen), area_(area) {
        // Nearest neighbour: image column x shows source column x * 320 / width.
        for (int x = 0; x < area.width; ++x) ++columnWidths_[1LL * x * screenWidth / area.width];
    }

    // The image, appended to `text`.
    void encode(std::string& text) {
        const std::size_t bandBytes = worstBandBytes(area_.width);
        static const std::string registers = colourRegisters();
        SixelOutput out(text);
        out.makeRoom(64 + registers.size());
        out.put(sequence::sixelImageStart);
        out.put("\"1;1;");
        out.putNumber(area_.width);
        out.put(';');
        out.putNumber(area_.height);
        out.put(registers);
        for (int top = 0; top < area_.height; top += sixelBandHeight) {
            out.makeRoom(bandBytes + sequence::stringTerminator.size());
            if (top > 0) out.put('-');
            putBand(out, top);
        }
        out.put(sequence::stringTerminator);
    }

private:
    void collectBand(int top, int rowCount) {
        // A band spans only two or three source rows: each is read once. The
        // first one's bits replace what the band before left.
        for (int k = 0; k < rowCount;) {
            const bool first = k == 0;
            const long long sourceRow = 1LL * (top + k) * GraphicsScreen::height / area_.height;
            std::uint8_t rowBits = 0;
            for (; k < rowCount && 1LL * (top + k) * GraphicsScreen::height / area_.height == sourceRow; ++k)
                rowBits |= static_cast<std::uint8_t>(1 << k);
            addSourceRow(&screen_.pixels[sourceRow * screenWidth], rowBits, first);
        }
        band_.present = 0;
        for (int colour = 1; colour < 4; ++colour) {
            std::uint8_t any = 0;
            for (std::uint8_t b : band_.bits[colour]) any |= b;
            if (any) band_.present |= 1u << colour;
        }
    }

    void addSourceRow(const std::uint8_t* row, std::uint8_t rowBits, bool first) {
        // Written as plain loops over all columns so that the compiler can
        // vectorise them. The row is read through a copy: the band's bytes
        // could otherwise be the row's, as far as the compiler knows.
        std::array<std::uint8_t, screenWidth> colours;
        std::copy(row, row + screenWidth, colours.begin());
        auto& sea = band_.bits[colour_index::sea];
        auto& red = band_.bits[colour_index::red];
        auto& land = band_.bits[colour_index::land];
        // Masks, not choices: a choice would be a branch, which no vector
        // unit takes. Every value is a byte, so that a vector holds as many
        // columns as it can.
        const auto maskOf = [](bool is) { return static_cast<std::uint8_t>(0u - static_cast<unsigned>(is)); };
        const std::uint8_t kept = maskOf(!first);
        for (int x = 0; x < screenWidth; ++x) {
            const auto colour = static_cast<std::uint8_t>(colours[x] & 3u);
            sea[x] = static_cast<std::uint8_t>((sea[x] & kept) | (rowBits & maskOf(colour == colour_index::sea)));
            red[x] = static_cast<std::uint8_t>((red[x] & kept) | (rowBits & maskOf(colour == colour_index::red)));
            land[x] = static_cast<std::uint8_t>((land[x] & kept) | (rowBits & maskOf(colour == colour_index::land)));
        }
    }

    // The whole band in the background colour first; then the other
    // colours in index order (1 to 3) paint over it. Each may also paint the
    // pixels of the colours after it, which paint over them again: that
    // makes its runs longer.
    void putBand(SixelOutput& out, int top) {
        const int rowCount = std::min(sixelBandHeight, area_.height - top);
        collectBand(top, rowCount);
        out.put('#');
        out.put(static_cast<char>('0' + colour_index::background));
        out.putRun(static_cast<std::uint8_t>((1 << rowCount) - 1), area_.width);
        ColumnBits paintedLater{};
        std::array<ColumnBits, 4> allowed;  // colours 1 to 3 are set below
        for (int colour = 3; colour >= 1; --colour) {
            for (int x = 0; x < screenWidth; ++x) {
                paintedLater[x] |= band_.bits[colour][x];
                allowed[colour][x] = paintedLater[x];
            }
        }
        for (int colour = 1; colour < 4; ++colour) {
            if (!(band_.present & (1u << colour))) continue;
            out.put("$#");
            out.put(static_cast<char>('0' + colour));
            putColourRuns(out, band_.bits[colour], allowed[colour]);
        }
    }

    // Each run is made as long as one sixel can serve: it must set the
    // `must` bits of its columns and may set only their `allowed` bits.
    void putColourRuns(SixelOutput& out, const ColumnBits& must, const ColumnBits& allowed) {
        int end = screenWidth;
        while (end > 0 && (must[end - 1] == 0 || columnWidths_[end - 1] == 0)) --end;
        for (int x = 0; x < end;) {
            std::uint8_t lowest = 0, highest = 0x3F;
            long long length = 0;
            for (; x < end; ++x) {
                if (columnWidths_[x] == 0) continue;  // a column dropped when shrinking
                const std::uint8_t needed = lowest | must[x], possible = highest & allowed[x];
                if (needed & ~possible) break;
                lowest = needed;
                highest = possible;
                length += columnWidths_[x];
            }
            out.putRun(lowest, length);
        }
    }

    const GraphicsScreen& screen_;
    const PixelArea area_;
    std::array<int, screenWidth> columnWidths_{};
    Band band_;
};

bool encodable(PixelArea area) {
    return area.width >= 1 && area.height >= 1 && area.width <= sixelWidest && area.height <= sixelWidest;
}

}  // namespace

PixelArea sixelPictureArea(const TerminalSize& size, std::optional<PixelArea> terminalLimit) {
    PixelArea largest{sixelWidest, sixelWidest};
    if (terminalLimit) {
        largest.width = std::min(largest.width, terminalLimit->width);
        largest.height = std::min(largest.height, terminalLimit->height);
    }
    return fitPicturePixels(size, sixelBandHeight, largest);
}

std::size_t sixelPictureBytesAhead(const TerminalSize& size, std::optional<PixelArea> terminalLimit) {
    const PixelArea area = sixelPictureArea(size, terminalLimit);
    if (!encodable(area)) return 0;
    // A landscape's band takes about a fifth of a byte per column (a quarter
    // is allowed), and the writing wants room for the worst band besides.
    const auto bands = static_cast<std::size_t>((area.height + sixelBandHeight - 1) / sixelBandHeight);
    const auto columns = static_cast<std::size_t>(area.width);
    return bands * (columns / 4 + 64) + worstBandBytes(area.width);
}

std::string encodeSixel(const GraphicsScreen& screen, PixelArea area) {
    std::string image;
    if (encodable(area)) SixelEncoder(screen, area).encode(image);
    return image;
}

void appendSixelPicture(const GraphicsScreen& screen, const TerminalSize& size, std::optional<PixelArea> terminalLimit,
                        std::string& out) {
    const PixelArea area = sixelPictureArea(size, terminalLimit);
    if (area.width == 0) return;
    out += sequence::cursorHome;
    if (encodable(area)) SixelEncoder(screen, area).encode(out);
}

std::string sixelShowPicture(const GraphicsScreen& screen, const TerminalSize& size,
                             std::optional<PixelArea> terminalLimit) {
    std::string picture;
    appendSixelPicture(screen, size, terminalLimit, picture);
    return picture;
}

}  // namespace landscape::terminal
