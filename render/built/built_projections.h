#pragma once
// The turned positions and sea projections of the largest grid's points
// for the program's view, as the build worked them out (maker/, with
// turnPosition and projectTurned) and keeps them in the program, compact
// (render/known_points.h). A table told them before its
// first drawing works out only the projections of that drawing's land, as
// a prepared one does: a new process draws its first picture as fast as a
// later one. A build that could not run the maker (a cross build without
// its emulator) keeps none, and the table works everything out itself.

#include "render/grid_projections.h"
#include "render/known_points.h"

namespace landscape {

// Makes `projections` the table of the program's view, and tells it every
// point the build worked out.
void takeBuiltProjections(GridProjections& projections);

}  // namespace landscape
