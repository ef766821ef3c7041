#pragma once
// One run of the program in the page, driven key by key. Every key runs the
// program again from the start with all the keys so far (ReplayPlatform):
// the drawing is the only costly step, and it runs again only for the key
// that ends the picture. The session keeps one table of projections for all
// its runs, so a run draws with what the runs before it worked out.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/program_end.h"
#include "program/run_state.h"
#include "render/built/built_projections.h"
#include "web/replay_platform.h"

namespace landscape {

// What the page shows.
enum class Display {
    Text,         // the text screen, the run waiting for a key
    Picture,      // the graphics screen, the run waiting for the final key
    EndedBlank,   // the run is over after the picture: a blank screen
    EndedOnText,  // the run is over on the text screen (a stop line, a break)
};

class WebSession {
public:
    // Its table starts with what the build worked out, as a run's own does.
    WebSession() {
        takeBuiltProjections(projections_);
        start();
    }

    // Forgets every key and runs the program up to its first wait.
    void start();
    // Types a key, or the break key, and runs up to the next wait. Ignored
    // once the run is over.
    void type(Keystroke key);
    void pressBreak();

    Display display() const;
    const TextScreen& textScreen() const { return platform_->lastTextScreen(); }
    // The picture as drawn so far; the grid as grown (both also after the end).
    const GraphicsScreen& graphics() const { return run_->graphics; }
    const HeightGrid& grid() const { return run_->grid; }
    // The lines typed so far, each as the console's line editor took it.
    const std::vector<std::string>& answers() const { return run_->console.enteredLines(); }
    // How the run ended, once it has.
    const std::optional<ProgramEnd>& end() const { return end_; }

private:
    void add(TypedInput input);
    void run();

    std::vector<TypedInput> typed_;
    int waitsEnded_ = 0;
    GridProjections projections_;
    std::unique_ptr<ReplayPlatform> platform_;
    std::unique_ptr<RunState> run_;
    std::optional<ProgramEnd> end_;
};

}  // namespace landscape
