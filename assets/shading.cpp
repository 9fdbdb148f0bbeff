/*
 * Turns a light value into a palette index and fills ellipses, either in one colour or as balls
 * whose brightness follows the surface direction at each pixel. Pixels are tested at their
 * centres.
 */
#include "shading.h"

#include <algorithm>
#include <cmath>

namespace title_art {

uint8_t lit(const Hue& hue, double light)
{
    light = std::clamp(light, 0.0, 1.0);
    if (hue.dark == kYellowToRed) {
        // Yellow darkens through orange to red rather than toward black.
        if (light < 0.8) return shade(kYellowToRed, static_cast<int>((0.8 - light) / 0.8 * 15 + 0.5));
        // Counts backward, as this ramp starts at white: light 0.8 gives step 15, yellow, and 1.0
        // gives step 0.
        return shade(kWhiteToYellow, 15 - static_cast<int>((light - 0.8) / 0.2 * 15 + 0.5));
    }
    if (hue.dark == kCyanToBlue) {
        // No ramp runs from cyan to white: cyan deepens toward blue, with a white glint.
        if (light > 0.93) return kWhite;
        return shade(kCyanToBlue, static_cast<int>((0.93 - light) / 0.93 * 13 + 0.5));
    }
    // Full shadow stays three steps above black; light just under 0.78 reaches step 15, the pure
    // hue.
    if (light < 0.78) return shade(hue.dark, 3 + static_cast<int>(light / 0.78 * 12 + 0.5));
    const int step = static_cast<int>((light - 0.78) / 0.22 * 11 + 0.5);
    // Grey's light ramp leads to yellow, so its highlight is held at white instead.
    return hue.light == kWhiteToYellow ? shade(kBlackToWhite, 15) : shade(hue.light, step);
}

void shadedEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Hue& hue, double cutY)
{
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        // Rows run downward, so the remaining ones are past the cut too.
        if (y + 0.5 > cutY) break;
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            const double r2 = u * u + v * v;
            if (r2 > 1.0) continue;
            // Height of a unit ball above (u, v), which makes (u, v, w) its surface normal;
            // negative v points up.
            const double w = std::sqrt(1.0 - r2);
            const double diffuse = std::max(0.0, u * lx + v * ly + w * lz);
            canvas.plot(x, y, lit(hue, 0.12 + 0.88 * diffuse * diffuse));
        }
    }
}

void flatEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, uint8_t index)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) canvas.plot(x, y, index);
        }
    }
}

}  // namespace title_art
