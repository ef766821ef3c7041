#pragma once
// The size of the terminal window, in cells and, where known, in pixels.

namespace landscape::terminal {

struct TerminalSize {
    int columns = 80;
    int rows = 24;
    int pixelWidth = 0;   // the window's text area; 0 when unknown
    int pixelHeight = 0;
    friend constexpr bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace landscape::terminal
