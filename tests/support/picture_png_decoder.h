#pragma once
// Test helper: decodes a palette PNG with libpng into one colour index per
// pixel, keeping what the header and palette said.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace landscape::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indexes;  // row by row, one byte per pixel
    std::uint8_t at(int x, int y) const { return indexes[static_cast<std::size_t>(y) * width + x]; }
};

namespace png_decoder_detail {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

inline void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->size - reader->offset < length) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

[[noreturn]] inline void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void ignore(png_structp, png_const_charp) {}

// Nothing with a destructor lives in this frame: libpng may longjmp here.
inline bool read(png_structp png, png_infop info, MemoryReader* reader, DecodedPng* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, readFromMemory);
    png_read_info(png, info);
    out->width = static_cast<int>(png_get_image_width(png, info));
    out->height = static_cast<int>(png_get_image_height(png, info));
    out->bitDepth = png_get_bit_depth(png, info);
    out->colourType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) & PNG_INFO_PLTE)
        out->palette.assign(palette, palette + entries);
    if (out->colourType != PNG_COLOR_TYPE_PALETTE || out->width > 4096 || out->height > 4096)
        return false;
    png_set_packing(png);
    png_read_update_info(png, info);
    out->indexes.resize(static_cast<std::size_t>(out->width) * out->height);
    for (int y = 0; y < out->height; ++y) png_read_row(png, &out->indexes[static_cast<std::size_t>(y) * out->width], nullptr);
    png_read_end(png, nullptr);
    return reader->offset == reader->size;
}

}  // namespace png_decoder_detail

// nullopt when libpng rejects the data, it is not a palette image, or bytes
// follow the end of the image.
inline std::optional<DecodedPng> decodePng(const std::vector<std::uint8_t>& bytes) {
    png_decoder_detail::MemoryReader reader{bytes.data(), bytes.size(), 0};
    DecodedPng decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                             png_decoder_detail::fail, png_decoder_detail::ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && png_decoder_detail::read(png, info, &reader, &decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return std::nullopt;
    return decoded;
}

}  // namespace landscape::testing
