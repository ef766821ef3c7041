#pragma once
// The wireframe: the grid drawn as three families of polylines, one along
// each of its directions. Each grid point goes through the sea clipper (at
// most two coloured pieces), its projection (a value, worked out once per
// point) and the pen; the walk alone hands the pen's strokes on to be drawn.

#include "numbers/numeric.h"
#include "render/grid_projections.h"
#include "render/pen.h"
#include "render/sea.h"
#include "render/view.h"
#include "screens/graphics_screen.h"
#include "terrain/height_grid.h"

namespace landscape {

// What the drawing reads and changes: the screen it draws on, the pending
// fault, and the view constants the driver set.
struct DrawingContext {
    GraphicsScreen& graphics;
    NumericFaults& faults;
    const ViewConstants& view;
};

// Draws the whole landscape on the graphics screen, which is showing.
void renderLandscape(const HeightGrid& grid, DrawingContext& context);

// Works out ahead, for the view of these constants, what a drawing needs
// whatever its landscape (GridProjections::prepare), so that the drawing
// that follows takes less time; its picture is the same.
void prepareToDraw(const ViewConstants& constants);

// A grid point's place in landscape coordinates: XV = Y / E * 10000 and
// YV = X / E * 10000 - XV / 2, each stored as a Real.
struct LandscapePosition {
    Real XV, YV;
};
LandscapePosition gridPointPosition(NumericFaults& faults, Integer E, Integer X, Integer Y);
// The same worked out through Extended as the formulas say, for any side.
LandscapePosition gridPointPositionByFormulas(NumericFaults& faults, Integer E, Integer X, Integer Y);

// The positions of one side's grid points, its scale worked out once: the
// walk asks for one at every visit.
class GridPositions {
public:
    explicit GridPositions(Integer E)
        : E_(E), exact_(E >= 1 && E <= 128 && (E & (E - 1)) == 0), s_(exact_ ? Real(10000) / Real(E) : 0) {}

    // With E = 2^k (k = 0..7, every side the grid can have) and
    // 0 <= Y <= X <= E, no step of the two formulas rounds, in Extended or
    // when stored as a Real: Y / E is Y * 2^-k; times 10000 it is an integer
    // below 2^21 times 2^-k, exact in 64 bits and in the Real's 24; XV / 2
    // and X / E * 10000 are such numbers too, and so is their difference
    // (2X - Y) * 5000 * 2^-k. So XV = Y * s and YV = (2X - Y) * (s / 2) with
    // s = 10000 / E, each product exact in Real arithmetic (625 * 2^(4-k)
    // times an integer below 2^9), give the same bits without a division in
    // Extended.
    LandscapePosition at(NumericFaults& faults, Integer X, Integer Y) const {
        if (exact_ && Y >= 0 && Y <= X && X <= E_) return {Real(Y) * s_, Real(2 * X - Y) * (s_ / 2)};
        return gridPointPositionByFormulas(faults, E_, X, Y);
    }

private:
    Integer E_;
    bool exact_;
    Real s_;
};

// The walk over the grid, handing every stroke to `draw` (a callable taking
// a const Stroke&), in drawing order.
template <typename DrawStroke>
class GridWalk {
public:
    GridWalk(const HeightGrid& grid, const View& view, NumericFaults& faults, DrawStroke draw)
        : grid_(grid),
          positions_(grid.E),
          view_(view),
          faults_(faults),
          draw_(draw),
          projections_(GridProjections::forView(view)) {}

    // The columns, the rows, then the diagonals (X - Y constant).
    void walkAllFamilies() {
        const Integer E = grid_.E;
        projections_->turnGrid(E, faults_);
        projections_->projectAboveTheSea(grid_);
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

    void startPolyline() { pen_.startPolyline(); }

    // Grid point (X, Y) as the next vertex of the current polyline.
    void plotGridPoint(Integer X, Integer Y) {
        const Integer V = grid_.readHeight(X, Y);
        const LandscapePosition position = positions_.at(faults_, X, Y);
        const SeaSplit split =
            clipToSea(sea_, pen_.startsPolyline(), pen_.colour(), {position.XV, position.YV, Real(V)}, faults_);
        if (split.crossing) draw(projectPoint(view_, split.crossing->point, faults_), split.crossing->colour);
        draw(projectionOf(X, Y, split.point.point), split.point.colour);
    }

    // A point off the grid as the next vertex: through the sea clipper, the
    // view and the pen, as a grid point goes.
    void plotPoint(LandscapePoint point) {
        const SeaSplit split = clipToSea(sea_, pen_.startsPolyline(), pen_.colour(), point, faults_);
        if (split.crossing) draw(projectPoint(view_, split.crossing->point, faults_), split.crossing->colour);
        draw(projectPoint(view_, split.point.point, faults_), split.point.colour);
    }

private:
    void draw(Projection to, Integer colour) { draw_(pen_.strokeTo(to, colour)); }

    // Each grid point is drawn once in each family from the same landscape
    // coordinates, and landscape after landscape from the same place: its
    // projection is remembered.
    Projection projectionOf(Integer X, Integer Y, LandscapePoint point) {
        const auto place = GridProjections::placeOf(grid_.E, X, Y);
        return place ? projections_->project(*place, point, faults_) : projectPoint(view_, point, faults_);
    }

    const HeightGrid& grid_;
    const GridPositions positions_;
    const View& view_;
    NumericFaults& faults_;
    DrawStroke draw_;
    std::shared_ptr<GridProjections> projections_;
    SeaClipper sea_;
    Pen pen_;
};

}  // namespace landscape
