#pragma once
// The switch from the text screen to the graphics screen.

#include "console/console.h"
#include "screens/graphics_screen.h"

namespace landscape {

// Shows the text screen one last time as it stands, then switches the
// display to the graphics screen, all black; the console's cursor goes to
// the top left, hidden.
void enterGraphicsScreen(Console& console, GraphicsScreen& graphics);

}  // namespace landscape
