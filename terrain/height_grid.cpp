/*
 * Finds the array slot of a triangle point: with E 8 and H 4, point (8, 6) folds to row 3, column
 * 0.
 */
#include "terrain/height_grid.h"

namespace landscape {

int HeightGrid::elementIndex(Integer x, Integer y) const {
    Integer row = y, column = x;
    if (H < y) {
        row = checkedSubtract(checkedAdd(1, E), y);
        column = checkedSubtract(E, x);
    }
    if (row < 0 || row >= rows) failCheck(ErrorNumber::SubscriptOutOfRange);
    if (column < 0 || column >= columns) failCheck(ErrorNumber::SubscriptOutOfRange);
    return row * columns + column;
}

}  // namespace landscape
