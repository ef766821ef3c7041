#include "terminal/pictures/picture_renderer.h"

#include "terminal/pictures/picture_characters.h"
#include "terminal/pictures/picture_kitty.h"
#include "terminal/pictures/picture_sixel.h"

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
// clear of the screen before each redraw erases them, so removing needs nothing.
// The sixel image keeps within the largest the terminal takes.
class SixelRenderer : public PictureRenderer {
public:
    explicit SixelRenderer(std::optional<PixelArea> terminalLimit) : terminalLimit_(terminalLimit) {}
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        return sixelShowPicture(screen, size, terminalLimit_);
    }
    void showInto(const GraphicsScreen& screen, const TerminalSize& size, std::string& out) override {
        appendSixelPicture(screen, size, terminalLimit_, out);
    }
    std::size_t bytesAhead(const TerminalSize& size) const override {
        return sixelPictureBytesAhead(size, terminalLimit_);
    }
    std::string remove() override { return ""; }

private:
    std::optional<PixelArea> terminalLimit_;
};

class CharacterRenderer : public PictureRenderer {
public:
    explicit CharacterRenderer(CharacterStyle style) : style_(style) {}
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        return charactersShowPicture(screen, size, style_);
    }
    std::string remove() override { return ""; }

private:
    CharacterStyle style_;
};

}  // namespace

std::unique_ptr<PictureRenderer> makePictureRenderer(PictureMethod method, const PictureLimits& limits,
                                                     CharacterStyle style) {
    switch (method) {
        case PictureMethod::Kitty: return std::make_unique<KittyRenderer>();
        case PictureMethod::Sixel: return std::make_unique<SixelRenderer>(limits.sixelImage);
        case PictureMethod::Characters: break;
    }
    return std::make_unique<CharacterRenderer>(style);
}

}  // namespace landscape::terminal
