#pragma once
// Test helper: small synthetic graphics screens that show faults in the
// picture encodings (a single pixel, the edges, thin lines, both colours).

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "screens/graphics_screen.h"
#include "terminal/bytes/terminal_size.h"

namespace landscape::testing {

inline void drawTestLine(GraphicsScreen& screen, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
        screen.at(x0, y0) = colour;
        if (x0 == x1 && y0 == y1) return;
        const int doubled = 2 * error;
        if (doubled >= dy) { error += dy; x0 += stepX; }
        if (doubled <= dx) { error += dx; y0 += stepY; }
    }
}

inline GraphicsScreen singlePixelScreen(int x, int y, std::uint8_t colour) {
    GraphicsScreen screen;
    screen.at(x, y) = colour;
    return screen;
}

// The four corners in different colours and a sea line along the edges.
inline GraphicsScreen edgePixelsScreen() {
    constexpr int right = GraphicsScreen::width - 1, bottom = GraphicsScreen::height - 1;
    GraphicsScreen screen;
    drawTestLine(screen, 0, 0, right, 0, 1);
    drawTestLine(screen, 0, bottom, right, bottom, 1);
    drawTestLine(screen, 0, 0, 0, bottom, 1);
    drawTestLine(screen, right, 0, right, bottom, 1);
    screen.at(0, 0) = 3;
    screen.at(right, 0) = 2;
    screen.at(0, bottom) = 2;
    screen.at(right, bottom) = 3;
    return screen;
}

// A land triangle over a sea of one-pixel lines, the way the landscape
// looks: thin lines of both colours that cross and run close together.
inline GraphicsScreen wireframeScreen() {
    GraphicsScreen screen;
    for (int y = 120; y < 200; y += 3) drawTestLine(screen, 0, y, 319, y - 40, 1);
    drawTestLine(screen, 40, 150, 160, 10, 3);
    drawTestLine(screen, 160, 10, 300, 170, 3);
    drawTestLine(screen, 300, 170, 40, 150, 3);
    drawTestLine(screen, 161, 11, 170, 190, 3);
    drawTestLine(screen, 5, 5, 6, 5, 2);
    return screen;
}

// Every pixel set, in stripes of all four colours.
inline GraphicsScreen stripesScreen() {
    GraphicsScreen screen;
    for (int y = 0; y < GraphicsScreen::height; ++y)
        for (int x = 0; x < GraphicsScreen::width; ++x) screen.at(x, y) = static_cast<std::uint8_t>((x / 7 + y / 5) % 4);
    return screen;
}

// Every pixel a colour of its own choosing: no long runs, nothing compresses.
inline GraphicsScreen noiseScreen() {
    GraphicsScreen screen;
    std::uint32_t state = 12345;
    for (auto& pixel : screen.pixels) {
        state = state * 1664525u + 1013904223u;
        pixel = static_cast<std::uint8_t>(state >> 30);
    }
    return screen;
}

struct NamedScreen {
    std::string name;
    GraphicsScreen screen;
};

inline std::vector<NamedScreen> testScreens() {
    return {{"blank", GraphicsScreen{}},
            {"single_pixel", singlePixelScreen(157, 93, 3)},
            {"edges", edgePixelsScreen()},
            {"wireframe", wireframeScreen()},
            {"stripes", stripesScreen()},
            {"noise", noiseScreen()}};
}

// Terminal sizes the picture must fit: the smallest the program runs in,
// with and without a known pixel size, large ones, and odd cell shapes.
inline std::vector<terminal::TerminalSize> testTerminalSizes() {
    return {
        {80, 24, 0, 0},        {80, 24, 640, 384},    {80, 24, 800, 480},
        {200, 60, 0, 0},       {200, 60, 1800, 1080}, {128, 48, 1280, 960},
        {100, 30, 1000, 900},  {40, 60, 280, 840},    {250, 30, 2000, 480},
        {81, 25, 731, 411},    {3, 2, 0, 0},
    };
}

}  // namespace landscape::testing
