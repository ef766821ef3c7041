#pragma once
// The ways the graphics screen can be shown on a terminal's alternate screen.

#include <memory>
#include <string>

#include "screens/graphics_screen.h"
#include "terminal/bytes/colours.h"
#include "terminal/bytes/terminal_size.h"
#include "terminal/pictures/picture_limits.h"

namespace landscape::terminal {

enum class PictureMethod { Kitty, Sixel, Characters };

// The characters of the character picture.
enum class CharacterSet {
    Braille,     // 2 x 4 dots a cell (U+2800..U+28FF), one colour a cell
    HalfBlocks,  // 1 x 2 (U+2580, U+2584, U+2588), two colours a cell: the
                 // Linux console's fonts have these and no braille
    Ascii,       // 2 x 4 dots a cell as braille, shown as a shading of
                 // printable ASCII (. : + #): for a locale that is not UTF-8
};

// How the character picture is drawn.
struct CharacterStyle {
    CharacterSet characters = CharacterSet::Braille;
    ColourDepth colours = ColourDepth::Palette;
};

class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // The bytes that draw the whole screen at the top left of the (already
    // cleared, black) alternate screen, as large as fits `size` with the
    // picture's 4:3 shape, without scrolling. Leaves SGR attributes reset.
    virtual std::string show(const GraphicsScreen& screen, const TerminalSize& size) = 0;
    // The same bytes appended to `out`; a renderer of many bytes writes them
    // there straight.
    virtual void showInto(const GraphicsScreen& screen, const TerminalSize& size, std::string& out) {
        out += show(screen, size);
    }
    // The output room worth taking before the first picture at `size`, for
    // a renderer that writes many bytes straight into it (showInto): about
    // a picture's bytes. 0: none.
    virtual std::size_t bytesAhead(const TerminalSize& /*size*/) const { return 0; }
    // The bytes that remove what `show` put up (before a redraw or the end).
    virtual std::string remove() = 0;
    // The picture must come only once the terminal has taken the bytes
    // before it (the switch to the alternate screen, the clear): tmux drops
    // a passthrough that comes while it has yet to redraw the pane.
    virtual bool waitsForTheScreen() const { return false; }
};

// `limits`: what the terminal said it takes (the sixel image keeps within it).
std::unique_ptr<PictureRenderer> makePictureRenderer(PictureMethod method, const PictureLimits& limits,
                                                     CharacterStyle style);

}  // namespace landscape::terminal
