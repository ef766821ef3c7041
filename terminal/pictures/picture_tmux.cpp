#include "terminal/pictures/picture_tmux.h"

#include <optional>
#include <string>

#include "terminal/bytes/escape_sequences.h"

namespace landscape::terminal {
namespace {

class TmuxPassthroughRenderer : public PictureRenderer {
public:
    TmuxPassthroughRenderer(std::unique_ptr<PictureRenderer> outer, TmuxLink link, PanePlace start)
        : outer_(std::move(outer)), link_(std::move(link)), place_(start) {}

    // `size` is the pane's; the pixels are the outer terminal's cells.
    // The pane is looked for again only once its size changed (a split or a
    // resize moves it).
    std::string show(const GraphicsScreen& screen, const TerminalSize& size) override {
        if (shownSize_ && (size.columns != shownSize_->columns || size.rows != shownSize_->rows)) {
            if (const std::optional<PanePlace> place = link_.locate ? link_.locate() : std::nullopt) place_ = *place;
            if (!drawnWithin(size) && link_.repaint) link_.repaint();
        }
        shownSize_ = size;
        TerminalSize pane = size;
        if (place_.cell.width > 0 && place_.cell.height > 0) {
            pane.pixelWidth = size.columns * place_.cell.width;
            pane.pixelHeight = size.rows * place_.cell.height;
        }
        std::string picture = outer_->show(screen, pane);
        if (picture.empty()) return "";
        // The picture methods start at the home position: here it is the pane's corner.
        if (picture.starts_with(sequence::cursorHome)) picture.erase(0, sequence::cursorHome.size());
        std::string placed;
        sequence::appendCursorPosition(placed, place_.top + 1, place_.left + 1);
        // The picture keeps above the pane's last row.
        drawn_ = {size.columns, size.rows - 1};
        drawnPlace_ = place_;
        return tmuxPassthrough(placed + picture);
    }

    // A kitty image is deleted by its own command. A sixel image lives on in
    // some terminals (xterm) under the text tmux writes over it, and shows
    // again when they next paint the whole window (a cursor colour change
    // does): blanks written over the cells it covered drop it, where an
    // erase (ECH) would not.
    std::string remove() override {
        std::string removal = outer_->remove();
        if (removal.empty() && drawn_.columns > 0) removal = blankDrawnCells();
        return removal.empty() ? "" : tmuxPassthrough(removal);
    }

    bool waitsForTheScreen() const override { return true; }

private:
    // The cells of the last picture lie within the pane as it is now.
    bool drawnWithin(const TerminalSize& size) const {
        return drawnPlace_.top >= place_.top && drawnPlace_.left >= place_.left &&
               drawnPlace_.top + drawn_.rows <= place_.top + size.rows &&
               drawnPlace_.left + drawn_.columns <= place_.left + size.columns;
    }

    std::string blankDrawnCells() const {
        std::string blanks(sequence::resetAttributes);
        for (int row = 0; row < drawn_.rows; ++row) {
            sequence::appendCursorPosition(blanks, drawnPlace_.top + 1 + row, drawnPlace_.left + 1);
            blanks.append(static_cast<std::size_t>(drawn_.columns), ' ');
        }
        return blanks;
    }

    std::unique_ptr<PictureRenderer> outer_;
    TmuxLink link_;
    PanePlace place_;
    std::optional<TerminalSize> shownSize_;  // the pane's size at the last show
    CellArea drawn_;                         // the cells the last picture may cover, from the pane's corner
    PanePlace drawnPlace_;
};

}  // namespace

std::string tmuxPassthrough(std::string_view bytes) {
    std::string wrapped = "\x1bPtmux;";
    wrapped.reserve(wrapped.size() + bytes.size() + bytes.size() / 16 + 2);
    for (char c : bytes) {
        if (c == '\x1b') wrapped += '\x1b';
        wrapped += c;
    }
    wrapped += sequence::stringTerminator;
    return wrapped;
}

std::unique_ptr<PictureRenderer> makeTmuxPassthroughRenderer(std::unique_ptr<PictureRenderer> outer, TmuxLink link,
                                                             PanePlace start) {
    return std::make_unique<TmuxPassthroughRenderer>(std::move(outer), std::move(link), start);
}

}  // namespace landscape::terminal
