// Round shapes lit from the upper left, in two ramps of a hue: from black up to the hue
// for the body, and from the hue up to white for the highlight.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "palette_indexes.h"

namespace title_art {

struct Hue {
    Ramp dark;   // black to the hue
    Ramp light;  // the hue to white
};

constexpr Hue kRed{kBlackToRed, kRedToWhite};
constexpr Hue kGreen{kBlackToGreen, kGreenToWhite};
constexpr Hue kBlue{kBlackToBlue, kBlueToWhite};
constexpr Hue kGrey{kBlackToWhite, kWhiteToYellow};
constexpr Hue kMagenta{kBlackToMagenta, kRedToWhite};
constexpr Hue kYellow{kYellowToRed, kWhiteToYellow};
constexpr Hue kCyan{kCyanToBlue, kBlueToWhite};

// Light 0 (in shadow) .. 1 (the highlight) as an index of the hue.
uint8_t lit(const Hue& hue, double light);

// An ellipse shaded as a lit ball; rows below `cutY` are left alone.
void shadedEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Hue& hue, double cutY = 1e9);
void flatEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, uint8_t index);

}  // namespace title_art
