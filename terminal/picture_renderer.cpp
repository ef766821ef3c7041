#include "terminal/picture.h"
#include "terminal/picture_kitty.h"
#include "terminal/picture_sixel.h"
#include "terminal/picture_unicode.h"

namespace landscape::terminal {

namespace {

class KittyRenderer : public PictureRenderer {
public:
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        return kittyShowPicture(screen, size);
    }
    // The image lives on in the terminal until deleted, even past a clear.
    std::string remove() override { return kittyRemovePicture(); }
};

// Sixel and character pictures are plain screen contents: the caller's
// clear (CSI 2J) before each redraw erases them, so removing needs nothing.
class SixelRenderer : public PictureRenderer {
public:
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        return sixelShowPicture(screen, size);
    }
    std::string remove() override { return ""; }
};

class UnicodeRenderer : public PictureRenderer {
public:
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        return unicodeShowPicture(screen, size);
    }
    std::string remove() override { return ""; }
};

}  // namespace

std::unique_ptr<PictureRenderer> makePictureRenderer(PictureMethod method) {
    switch (method) {
        case PictureMethod::Kitty: return std::make_unique<KittyRenderer>();
        case PictureMethod::Sixel: return std::make_unique<SixelRenderer>();
        case PictureMethod::Unicode: break;
    }
    return std::make_unique<UnicodeRenderer>();
}

}  // namespace landscape::terminal
