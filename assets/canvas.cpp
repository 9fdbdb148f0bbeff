/*
 * Fills rectangles and draws lines pixel by pixel through plot(), so shapes may run past the
 * picture's edges.
 */
#include "canvas.h"

#include <cstdlib>

namespace title_art {

void Canvas::fillRect(int left, int top, int right, int bottom, uint8_t index)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) plot(x, y, index);
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t index)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // dy is held negative, so this one error term and the two tests below handle steep and flat
    // lines alike.
    int error = dx + dy;
    for (;;) {
        plot(x0, y0, index);
        if (x0 == x1 && y0 == y1) return;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

}  // namespace title_art
