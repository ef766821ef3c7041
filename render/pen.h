#pragma once
// The pen that draws the polylines: where it stands, its colour, and
// whether the next vertex starts a new polyline.
//
// Glossary: LX, LY the previous vertex, projected, before the flip; C the
// colour of the next segment; the model's pen marker P (-999 for a new
// polyline) is `startsPolyline`.

#include "numbers/numeric.h"
#include "render/stroke.h"
#include "render/view.h"

namespace landscape {

class Pen {
public:
    void startPolyline() { startsPolyline_ = true; }
    bool startsPolyline() const { return startsPolyline_; }
    Integer colour() const { return C_; }

    // Moves the pen to `to` in `colour` and gives the segment it draws; the
    // first vertex of a polyline is a segment whose ends are the same.
    Stroke strokeTo(Projection to, Integer colour) {
        const WholeVertex whole = wholeVertexOf(to.PX, to.PY);
        if (startsPolyline_) {  // pen letter "M"
            LX_ = to.PX;
            LY_ = to.PY;
            wholeL_ = whole;
            startsPolyline_ = false;
        }
        const Stroke stroke{LX_, LY_, to.PX, to.PY, colour, wholeL_, whole};
        C_ = colour;
        LX_ = to.PX;
        LY_ = to.PY;
        wholeL_ = whole;
        return stroke;
    }

private:
    Real LX_ = 0, LY_ = 0;
    WholeVertex wholeL_;  // (LX, LY) as whole numbers, when they are
    Integer C_ = 0;
    bool startsPolyline_ = true;
};

}  // namespace landscape
