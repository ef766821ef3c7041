#pragma once
// The picture in the kitty graphics protocol: the screen sent as a PNG
// placed on the largest 4:3 block of cells, at exactly that block's size
// in pixels (nearest neighbour), so that no terminal scales it: each would
// in its own way (kitty and Konsole showed a few hundred pixels wrong, in
// regular columns).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/graphics_screen.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

// The id under which the picture is sent, so that it can be deleted again.
inline constexpr int kittyPictureId = 7301;
// The protocol's limit for the base64 data of one escape sequence.
inline constexpr std::size_t kittyChunkBytes = 4096;

// The image's size in `size`: the pixels of the block of cells it is
// placed on (fitPictureCells), within the largest PNG (maxPngWidth x
// maxPngHeight); a larger block of cells is left to the terminal to fill.
PixelArea kittyPictureArea(const TerminalSize& size);

// Cursor home, then the picture at the largest 4:3 block of cells above the
// last row; the cursor stays at the top left. Empty when nothing fits.
std::string kittyShowPicture(const GraphicsScreen& screen, const TerminalSize& size);
// The same for PNG bytes made already (at kittyPictureArea(size), so that
// the terminal scales nothing).
std::string kittyShowPng(const std::vector<std::uint8_t>& png, const TerminalSize& size);

// Deletes the picture and frees its data in the terminal.
std::string kittyRemovePicture();

}  // namespace landscape::terminal
