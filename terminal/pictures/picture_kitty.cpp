#include "terminal/pictures/picture_kitty.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/png_image.h"
#include "terminal/bytes/escape_sequences.h"
#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

namespace {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Rounds up to whole groups: 4 bytes need 8 digits.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes at the end count as zero, and their digits are replaced by padding: the
        // single byte 77 becomes TQ==.
        const std::uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += left > 1 ? digits[group >> 6 & 63] : '=';
        text += left > 2 ? digits[group & 63] : '=';
    }
    return text;
}

void appendCommand(std::string& out, const std::string& keys, std::string_view payload) {
    out += sequence::kittyCommandStart;
    out += keys;
    out += ';';
    out += payload;
    out += sequence::stringTerminator;
}

// The pixels of `cells` in a window of `size`, within the largest PNG.
PixelArea pictureArea(const CellArea& cells, const TerminalSize& size) {
    const CellPixelSize cell = cellPixelSize(size);
    return {std::min(cells.columns * cell.width, maxPngWidth), std::min(cells.rows * cell.height, maxPngHeight)};
}

// The PNG sent and placed on `cells`, in chunks the protocol takes.
std::string showPngOn(const std::vector<std::uint8_t>& png, const CellArea& cells) {
    const std::string data = base64(png);
    const std::string_view all(data);
    // C=1 keeps the cursor where it is, so the picture never scrolls the screen.
    const std::string placement = "a=T,f=100,i=" + std::to_string(kittyPictureId) +
                                  ",q=2,C=1,c=" + std::to_string(cells.columns) +
                                  ",r=" + std::to_string(cells.rows);
    std::string out(sequence::cursorHome);
    for (std::size_t offset = 0; offset < all.size(); offset += kittyChunkBytes) {
        const bool last = all.size() - offset <= kittyChunkBytes;
        const std::string more = last ? "m=0" : "m=1";
        appendCommand(out, offset == 0 ? placement + "," + more : more + ",q=2",
                      all.substr(offset, kittyChunkBytes));
    }
    return out;
}

}  // namespace

PixelArea kittyPictureArea(const TerminalSize& size) {
    const CellArea cells = fitPictureCells(size);
    if (cells.columns == 0) return {};
    return pictureArea(cells, size);
}

std::string kittyShowPicture(const GraphicsScreen& screen, const TerminalSize& size) {
    const CellArea cells = fitPictureCells(size);
    if (cells.columns == 0) return "";
    const PixelArea area = pictureArea(cells, size);
    return showPngOn(encodePng(screen, area.width, area.height), cells);
}

std::string kittyShowPng(const std::vector<std::uint8_t>& png, const TerminalSize& size) {
    const CellArea cells = fitPictureCells(size);
    if (cells.columns == 0) return "";
    return showPngOn(png, cells);
}

std::string kittyRemovePicture() {
    // d=I (capital): delete the placements and free the image data too.
    std::string out(sequence::kittyCommandStart);
    out += "a=d,d=I,i=" + std::to_string(kittyPictureId) + ",q=2";
    out += sequence::stringTerminator;
    return out;
}

}  // namespace landscape::terminal
