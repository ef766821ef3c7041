// The functions the page's script calls. One session per page; the script
// reads the screens straight from the module's memory.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/mesh.h"
#include "formats/text_buffer.h"
#include "image/png_image.h"
#include "screens/palette.h"
#include "web/web_session.h"

using namespace landscape;

namespace {

WebSession& session() {
    static WebSession theSession;
    return theSession;
}

// The latest download, kept until the next one is made.
std::vector<std::uint8_t> download;
std::array<std::uint8_t, TextScreen::rows * TextScreen::columns> textCodes;

const char* nameOf(Display display) {
    switch (display) {
        case Display::Text: return "text";
        case Display::Picture: return "picture";
        case Display::EndedBlank: return "ended-blank";
        case Display::EndedOnText: return "ended-text";
    }
    return "text";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void landscape_start() { session().start(); }

// Draws one picture nobody sees, so that the browser has compiled the
// drawing's code fully by the time the first real picture is asked for.
EMSCRIPTEN_KEEPALIVE void landscape_warm_up() {
    WebSession rehearsal;
    for (const char key : std::string("1\r7\r")) rehearsal.type(Keystroke::character(static_cast<std::uint8_t>(key)));
}

// A character code (1..255), or an extended key's code when `extended`.
EMSCRIPTEN_KEEPALIVE void landscape_type(int code, int extended) {
    const auto key = static_cast<std::uint8_t>(code);
    session().type(extended ? Keystroke::extended(key) : Keystroke::character(key));
}

EMSCRIPTEN_KEEPALIVE void landscape_break() { session().pressBreak(); }

// What the page shows: "text", "picture", "ended-blank" (the run is over
// after the picture) or "ended-text" (over on the text screen).
EMSCRIPTEN_KEEPALIVE const char* landscape_display() { return nameOf(session().display()); }

// 1 once the run is over (a key after the picture, a break, an error stop).
EMSCRIPTEN_KEEPALIVE int landscape_ended() { return session().end() ? 1 : 0; }

// The lines typed so far, each as the line editor took it: a picture's link
// types them again.
EMSCRIPTEN_KEEPALIVE int landscape_answer_count() { return static_cast<int>(session().answers().size()); }

EMSCRIPTEN_KEEPALIVE const char* landscape_answer(int index) {
    const auto& answers = session().answers();
    if (index < 0 || static_cast<std::size_t>(index) >= answers.size()) return "";
    return answers[static_cast<std::size_t>(index)].c_str();
}

// The screens' sizes: the text screen in cells, the graphics screen in
// pixels, and the height its 200 rows had on the 4:3 display.
EMSCRIPTEN_KEEPALIVE int landscape_text_columns() { return TextScreen::columns; }
EMSCRIPTEN_KEEPALIVE int landscape_text_rows() { return TextScreen::rows; }
EMSCRIPTEN_KEEPALIVE int landscape_picture_width() { return GraphicsScreen::width; }
EMSCRIPTEN_KEEPALIVE int landscape_picture_height() { return GraphicsScreen::height; }
EMSCRIPTEN_KEEPALIVE int landscape_picture_shown_height() { return GraphicsScreen::shownHeight; }

// The text screen's character codes, row by row.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* landscape_text() {
    const TextScreen& screen = session().textScreen();
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int column = 0; column < TextScreen::columns; ++column) {
            textCodes[row * TextScreen::columns + column] = screen.cells[row][column].code;
        }
    }
    return textCodes.data();
}

// The cursor as row * 256 + column (from 1), or 0 when it is hidden.
EMSCRIPTEN_KEEPALIVE int landscape_cursor() {
    const TextScreen& screen = session().textScreen();
    return screen.cursorVisible ? screen.cursorRow * 256 + screen.cursorColumn : 0;
}

// The graphics screen's colour indexes, 320 x 200.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* landscape_pixels() { return session().graphics().pixels.data(); }

// The picture as the batch tool's PNG, and the grid as its OBJ mesh: each
// returns the size; landscape_download() then points at the bytes.
EMSCRIPTEN_KEEPALIVE int landscape_make_png() {
    download = encodePng(session().graphics());
    return static_cast<int>(download.size());
}

EMSCRIPTEN_KEEPALIVE int landscape_make_mesh() {
    TextBuffer text;
    writeObj(buildMesh(session().grid()), text);
    const std::string_view bytes = text.text();
    download.assign(bytes.begin(), bytes.end());
    return static_cast<int>(download.size());
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* landscape_download() { return download.data(); }

// The colours, red, green, blue: the picture's four, then the text's
// foreground and background.
EMSCRIPTEN_KEEPALIVE const PaletteColour* landscape_palette() { return screenPalette.data(); }

EMSCRIPTEN_KEEPALIVE const PaletteColour* landscape_text_colours() {
    static constexpr std::array<PaletteColour, 2> colours = {textForeground, textBackground};
    return colours.data();
}

}  // extern "C"
