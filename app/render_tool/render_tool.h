#pragma once

namespace landscape {

// The batch tool's main: 0 when the run ends without an error stop, 1 for an
// error stop or an output that cannot be written, 2 for a usage error.
int runRenderTool(int argc, char** argv);

}  // namespace landscape
