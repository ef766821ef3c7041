/*
 * Presents the text before `showing` turns true, the flag endProgram later reads to decide on the
 * cursor.
 */
#include "program/graphics_switch.h"

namespace landscape {

void enterGraphicsScreen(Console& console, GraphicsScreen& graphics) {
    console.present();
    graphics.pixels.fill(0);
    console.screen.cursorRow = 1;
    console.screen.cursorColumn = 1;
    console.screen.cursorVisible = false;
    graphics.showing = true;
}

}  // namespace landscape
