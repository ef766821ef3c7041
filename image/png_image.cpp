#include "image/png_image.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <stdexcept>

#include "screens/palette.h"

namespace landscape {

namespace {

// The messages below name the limits.
static_assert(maxPngScale == 8 && maxPngWidth == 2560 && maxPngHeight == 1920);

constexpr int bitsPerPixel = 2;
constexpr int pixelsPerByte = 8 / bitsPerPixel;

// Without these libpng would print to stderr, which is the user's terminal.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}
void flushNothing(png_structp) {}

// One image row, `width` pixels wide, four pixels to a byte with the
// leftmost in the high bits; `sourceColumns` holds the screen column each
// output column shows.
void packRow(const GraphicsScreen& screen, int sourceRow, const std::vector<int>& sourceColumns, std::uint8_t* packed) {
    const std::uint8_t* source = &screen.pixels[static_cast<std::size_t>(sourceRow) * GraphicsScreen::width];
    if (sourceColumns.size() == GraphicsScreen::width) {
        for (int i = 0; i < GraphicsScreen::width / pixelsPerByte; ++i) {
            const std::uint8_t* four = source + i * pixelsPerByte;
            packed[i] = static_cast<std::uint8_t>((four[0] & 3) << 6 | (four[1] & 3) << 4 |
                                                  (four[2] & 3) << 2 | (four[3] & 3));
        }
        return;
    }
    unsigned byte = 0;
    int filled = 0;
    for (const int column : sourceColumns) {
        byte = byte << bitsPerPixel | (source[column] & 3u);
        if (++filled == pixelsPerByte) {
            *packed++ = static_cast<std::uint8_t>(byte);
            byte = 0;
            filled = 0;
        }
    }
    // A width that is no multiple of four: the last byte's pixels on the left.
    if (filled > 0) *packed = static_cast<std::uint8_t>(byte << (bitsPerPixel * (pixelsPerByte - filled)));
}

// Kept apart from encodePng so that nothing with a destructor lives in the
// frame that libpng may longjmp back to.
bool writeRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_bytepp rows, std::vector<std::uint8_t>* bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, bytes, appendToBuffer, flushNothing);
    png_set_IHDR(png, info, width, height, bitsPerPixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4];
    for (int i = 0; i < 4; ++i)
        palette[i] = {screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue};
    png_set_PLTE(png, info, palette, 4);
    // At scale 1 unfiltered rows and run-length matching find nearly all
    // there is to find in a wireframe, a few per cent more bytes than the
    // slowest search in a small part of its time. A scaled picture repeats
    // each row once or more: filtered Up, a repeat is a row of zeros, which
    // run-length matching takes as fast as it reads; a search for the rows
    // above is several times slower for a little fewer bytes. BM_PngScale
    // in the picture benchmarks gives both figures for every scale.
    const bool scaled = width != GraphicsScreen::width;
    png_set_filter(png, PNG_FILTER_TYPE_BASE, scaled ? PNG_FILTER_UP : PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 6);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const GraphicsScreen& screen, int scale) {
    if (scale < 1 || scale > maxPngScale) throw std::invalid_argument("PNG scale must be 1 to 8");
    return encodePng(screen, GraphicsScreen::width * scale,
                     scale == 1 ? GraphicsScreen::height : GraphicsScreen::shownHeight * scale);
}

std::vector<std::uint8_t> encodePng(const GraphicsScreen& screen, int width, int height) {
    if (width < 1 || width > maxPngWidth || height < 1 || height > maxPngHeight) {
        throw std::invalid_argument("PNG size beyond 2560 x 1920");
    }
    const std::size_t rowBytes = static_cast<std::size_t>((width + pixelsPerByte - 1) / pixelsPerByte);
    std::vector<int> sourceColumns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) sourceColumns[x] = static_cast<int>(1LL * x * GraphicsScreen::width / width);

    std::vector<std::uint8_t> packed(rowBytes * GraphicsScreen::height);
    for (int y = 0; y < GraphicsScreen::height; ++y) packRow(screen, y, sourceColumns, &packed[y * rowBytes]);
    // Each output row shows source row floor(r * 200 / height): at every
    // scale but 1 the pixels become 1.2 times taller than wide.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r)
        rows[r] = &packed[static_cast<std::size_t>(r) * GraphicsScreen::height / height * rowBytes];

    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeRows(png, info, width, height, rows.data(), &bytes);
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error("PNG encoding failed");
    return bytes;
}

}  // namespace landscape
