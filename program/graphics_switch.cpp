#include "program/graphics_switch.h"

namespace landscape {

void enterGraphicsScreen(Console& console, GraphicsScreen& graphics) {
    console.present();
    graphics.pixels.fill(0);
    console.moveCursor(1, 1);
    console.showCursor(false);
    graphics.showing = true;
}

}  // namespace landscape
