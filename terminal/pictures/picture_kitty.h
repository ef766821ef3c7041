#pragma once
// The picture in the kitty graphics protocol: the screen sent as a PNG that
// the terminal scales to the cells given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/graphics_screen.h"
#include "terminal/bytes/terminal_size.h"

namespace landscape::terminal {

// The id under which the picture is sent, so that it can be deleted again.
inline constexpr int kittyPictureId = 7301;
// The protocol's limit for the base64 data of one escape sequence.
inline constexpr std::size_t kittyChunkBytes = 4096;

// Cursor home, then the picture at the largest 4:3 block of cells above the
// last row; the cursor stays at the top left. Empty when nothing fits.
std::string kittyShowPicture(const GraphicsScreen& screen, const TerminalSize& size);
// The same for the screen's PNG bytes, made already.
std::string kittyShowPng(const std::vector<std::uint8_t>& png, const TerminalSize& size);

// Deletes the picture and frees its data in the terminal.
std::string kittyRemovePicture();

}  // namespace landscape::terminal
