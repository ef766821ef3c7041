#pragma once
// What the program needs from the world outside it: keystrokes and break
// requests coming in, and somewhere to show its screens. The program itself
// does no I/O; a terminal or the batch tool implements this.

#include "screens/graphics_screen.h"
#include "screens/keys.h"
#include "screens/text_screen.h"

namespace landscape {

// What the program shows: the text screen until the picture starts, then the
// graphics screen (GraphicsScreen::showing).
struct Screens {
    const TextScreen& text;
    const GraphicsScreen& graphics;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Moves the keystrokes that have arrived into the queue, in typing order,
    // and raises the break request when the break key was pressed. Never
    // blocks, and shows nothing.
    virtual void collectInput(KeyQueue& keys, bool& breakRequest) = 0;

    // Blocks until input (or a break, or anything else that could change what
    // collectInput finds) may have arrived. May return early. The core always
    // presents the screens right before it waits.
    //
    // A platform that cannot block (a web page) may instead abandon the run
    // here by throwing an exception of its own type: the core catches only
    // its own exceptions, so this one reaches whoever called runProgram, and
    // restoreStartMode is not called. The browser's platform does this and
    // runs the program again from the start once a key has come.
    virtual void waitForInput() = 0;

    // Shows the screens as they stand; what is shown must be up to date when
    // this returns. The core calls it
    //  - before every wait for input;
    //  - on the text screen once more, right before the graphics screen
    //    replaces it (GraphicsScreen::showing is still false then);
    //  - when the picture is complete, before the final key is looked for,
    //    so that a key typed ahead ends the run only after the picture was
    //    shown.
    // Between these calls the core changes the screens without telling. They
    // stay at the same address until restoreStartMode returns, so a platform
    // may show them again on its own (after a window resize, say); it then
    // shows them as they stand at that moment.
    virtual void present(const Screens& screens) = 0;

    // The run is over: give the display back as it was at the start. When the
    // graphics screen was showing, the start mode returns blank with the
    // cursor at the top left; otherwise the text screen stays as it stands,
    // with the cursor shown at the cursor cell. Called once, last.
    virtual void restoreStartMode(const Screens& screens) = 0;
};

}  // namespace landscape
