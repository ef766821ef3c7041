#pragma once
// The triangular grid of heights, 0 <= Y <= X <= E, folded into a 65 x 129
// array: rows Y <= H keep their points, the upper half of the triangle is
// mirrored into the columns that the lower half leaves free.

#include <array>

#include "numbers/numeric.h"

namespace landscape {

class HeightGrid {
public:
    static constexpr int rows = 65;
    static constexpr int columns = 129;

    // Grid side E and fold row H; set once by the driver.
    Integer E = 0;
    Integer H = 0;

    // A folded index outside the array fails with error 9.
    Integer readHeight(Integer x, Integer y) const { return elements_[elementIndex(x, y)]; }
    void storeHeight(Integer x, Integer y, Integer v) { elements_[elementIndex(x, y)] = v; }

private:
    int elementIndex(Integer x, Integer y) const;
    std::array<Integer, rows * columns> elements_{};
};

}  // namespace landscape
