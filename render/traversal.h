#pragma once
// The wireframe: the grid drawn as three families of polylines, one along
// each of its directions. Each grid point goes through the sea clipper (at
// most two coloured pieces), its projection (a value, from the table of
// projections when the drawing has one) and the pen; the walk alone hands
// the pen's strokes on to be drawn.

#include "numbers/numeric.h"
#include "render/grid_positions.h"
#include "render/grid_projections.h"
#include "render/pen.h"
#include "render/sea.h"
#include "render/view.h"
#include "screens/graphics_screen.h"
#include "terrain/height_grid.h"

namespace landscape {

// What the drawing reads and changes: the screen it draws on, the pending
// fault, the view constants the driver set, and the table of projections
// that its owner keeps from drawing to drawing (none: the drawing works
// with an empty one of its own; the picture is the same).
struct DrawingContext {
    GraphicsScreen& graphics;
    NumericFaults& faults;
    const ViewConstants& view;
    GridProjections* projections = nullptr;
};

// Draws the whole landscape on the graphics screen, which is showing.
void renderLandscape(const HeightGrid& grid, DrawingContext& context);

// Works out in `projections`, for the view of these constants, what a
// drawing needs whatever its landscape (GridProjections::prepare), so that
// a drawing with that table takes less time; its picture is the same.
void prepareToDraw(const ViewConstants& constants, GridProjections& projections);

// The walk over the grid, handing every stroke to `draw` (a callable taking
// a const Stroke&), in drawing order.
template <typename DrawStroke>
class GridWalk {
public:
    GridWalk(const HeightGrid& grid, const View& view, GridProjections& projections, NumericFaults& faults,
             DrawStroke draw)
        : grid_(grid), positions_(grid.E), view_(view), projections_(projections), faults_(faults), draw_(draw) {
        projections_.takeView(view);
    }

    // The columns, the rows, then the diagonals (X - Y constant).
    void walkAllFamilies() {
        const Integer E = grid_.E;
        projections_.turnGrid(E, faults_);
        projections_.projectAboveTheSea(grid_, faults_);
        for (CountingLoop X(0, E); X.running(); X.advance()) {
            pen_.startPolyline();
            for (CountingLoop Y(0, X.value()); Y.running(); Y.advance()) plotGridPoint(X.value(), Y.value());
        }
        for (CountingLoop Y(0, E); Y.running(); Y.advance()) {
            pen_.startPolyline();
            for (CountingLoop X(Y.value(), E); X.running(); X.advance()) plotGridPoint(X.value(), Y.value());
        }
        for (CountingLoop I(0, E); I.running(); I.advance()) {
            pen_.startPolyline();
            for (CountingLoop J(0, checkedSubtract(E, I.value())); J.running(); J.advance()) {
                plotGridPoint(checkedAdd(J.value(), I.value()), J.value());
            }
        }
    }

    // Grid point (X, Y) as the next vertex of the current polyline.
    void plotGridPoint(Integer X, Integer Y) {
        const Integer V = grid_.readHeight(X, Y);
        const LandscapePosition position = positions_.at(faults_, X, Y);
        const SeaSplit split =
            clipToSea(sea_, pen_.startsPolyline(), pen_.colour(), {position.XV, position.YV, Real(V)}, faults_);
        if (split.crossing) draw(projectPoint(view_, split.crossing->point, faults_), split.crossing->colour);
        draw(projectionOf(X, Y, split.point.point), split.point.colour);
    }

private:
    void draw(Projection to, Integer colour) { draw_(pen_.strokeTo(to, colour)); }

    // Each grid point is drawn once in each family from the same landscape
    // coordinates, and landscape after landscape from the same place: the
    // table keeps its projection.
    Projection projectionOf(Integer X, Integer Y, LandscapePoint point) {
        const auto place = GridProjections::placeOf(grid_.E, X, Y);
        return place ? projections_.project(*place, point, faults_) : projectPoint(view_, point, faults_);
    }

    const HeightGrid& grid_;
    const GridPositions positions_;
    const View& view_;
    GridProjections& projections_;
    NumericFaults& faults_;
    DrawStroke draw_;
    SeaClipper sea_;
    Pen pen_;
};

}  // namespace landscape
