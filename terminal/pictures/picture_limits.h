#pragma once
// What the terminal said at the start about the largest pictures it takes.

#include <optional>

#include "terminal/pictures/picture_layout.h"

namespace landscape::terminal {

struct PictureLimits {
    // The largest sixel image; unset when the terminal did not say.
    std::optional<PixelArea> sixelImage;
    friend bool operator==(const PictureLimits&, const PictureLimits&) = default;
};

}  // namespace landscape::terminal
