#include "icon_art.h"

#include <algorithm>
#include <array>

#include "canvas.h"
#include "figures.h"
#include "palette_indexes.h"
#include "tools/title_colours.h"

namespace title_art {

namespace {

// The figures fill this square at the canvas's corner.
constexpr int kArtSize = 32;

void drawIconFigures(Canvas& canvas)
{
    drawMushroom(canvas, 13, 29, 24);
    drawMillipedeHead(canvas, 22.0, 23.0, true);
}

// A pixel is background where the figures left both backgrounds as they were.
struct Art {
    std::array<std::array<uint8_t, 4>, kArtSize * kArtSize> rgba{};
};

Art drawArt()
{
    Canvas onBlack;
    Canvas onBrown;
    onBrown.fillRect(0, 0, kWidth - 1, kHeight - 1, kBrown);
    drawIconFigures(onBlack);
    drawIconFigures(onBrown);
    const auto& colours = tangleroo::tools::titleColours();
    Art art;
    for (int y = 0; y < kArtSize; ++y) {
        for (int x = 0; x < kArtSize; ++x) {
            const uint8_t index = onBlack.at(x, y);
            const bool clear = index == kBlack && onBrown.at(x, y) == kBrown;
            const auto& colour = colours[index];
            art.rgba[y * kArtSize + x] = {colour.red, colour.green, colour.blue, clear ? uint8_t{0} : uint8_t{255}};
        }
    }
    return art;
}

}  // namespace

std::vector<uint8_t> iconRgba(int size)
{
    static const Art art = drawArt();
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    // Each icon pixel averages the art pixels it covers, weighted by how much of each it
    // covers: whole multiples stay sharp, smaller sizes blend. Colour is weighted by alpha
    // so that the clear background does not darken the edges.
    const double step = static_cast<double>(kArtSize) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<double, 4> sum{};
            double area = 0;
            const double top = y * step;
            const double left = x * step;
            for (int sy = static_cast<int>(top); sy < kArtSize && sy < top + step; ++sy) {
                const double h = std::min<double>(sy + 1, top + step) - std::max<double>(sy, top);
                for (int sx = static_cast<int>(left); sx < kArtSize && sx < left + step; ++sx) {
                    const double w = std::min<double>(sx + 1, left + step) - std::max<double>(sx, left);
                    const auto& pixel = art.rgba[sy * kArtSize + sx];
                    const double weight = w * h;
                    const double alpha = pixel[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += pixel[c] * alpha * weight;
                    sum[3] += alpha * weight;
                    area += weight;
                }
            }
            uint8_t* target = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                target[c] = sum[3] > 0 ? static_cast<uint8_t>(std::clamp(sum[c] / sum[3] + 0.5, 0.0, 255.0)) : 0;
            }
            target[3] = static_cast<uint8_t>(std::clamp(sum[3] / area * 255.0 + 0.5, 0.0, 255.0));
        }
    }
    return out;
}

}  // namespace title_art
