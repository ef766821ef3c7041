#pragma once
// The ways the graphics screen can be shown on a terminal's alternate screen.

#include <memory>
#include <string>

#include "screens/graphics_screen.h"
#include "terminal/picture_limits.h"
#include "terminal/terminal_size.h"

namespace landscape::terminal {

enum class PictureMethod { Kitty, Sixel, Unicode };

class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // The bytes that draw the whole screen at the top left of the (already
    // cleared, black) alternate screen, as large as fits `size` with the
    // picture's 4:3 shape, without scrolling. Leaves SGR attributes reset.
    virtual std::string show(const GraphicsScreen& screen, const TerminalSize& size) = 0;
    // The bytes that remove what `show` put up (before a redraw or the end).
    virtual std::string remove() = 0;
};

// `limits`: what the terminal said it takes (the sixel image keeps within it).
std::unique_ptr<PictureRenderer> makePictureRenderer(PictureMethod method,
                                                     const PictureLimits& limits = {});

}  // namespace landscape::terminal
