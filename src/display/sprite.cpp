/*
 * Draws and erases figures directly in video memory, taking whatever lies behind them from the
 * background buffer. drawImage and restoreBox first ask visiblePart which image columns and rows
 * survive clipping, then touch only those pixels. Since erasing saves nothing beforehand, the
 * background buffer must already hold the field as it should look. drawOpaque uses neither
 * clipping nor background.
 */
#include "display/sprite.h"

#include <algorithm>

#include "display/screen.h"
#include "world/playfield.h"

namespace tangleroo {

namespace {

// The status line holds the rows above the field, and no figure may draw over it.
constexpr int kFirstFigureRow = kFieldTop;

// The part of a box that its clipping limits let through, as image columns and rows.
struct Span {
    int firstColumn;
    int endColumn;
    int firstRow;
    int endRow;
};

// Ends are exclusive, so a box wholly outside a clipped limit gives an empty range and the
// callers' loops do nothing. At width 16, x = -5 keeps columns 5 to 15, x = 312 keeps 0 to 7, and
// x = 320 keeps none.
Span visiblePart(int x, int y, int width, int height, Clip clip)
{
    Span span{0, width, 0, height};
    if (clip & kClipColumns) {
        span.firstColumn = std::max(0, -x);
        span.endColumn = std::min(width, kScreenWidth - x);
    }
    if (clip & kClipRows) {
        span.firstRow = std::max(0, kFirstFigureRow - y);
        span.endRow = std::min(height, kScreenHeight - y);
    }
    return span;
}

}  // namespace

void drawImage(int x, int y, const uint8_t* image, int width, int height, Clip clip)
{
    uint8_t* video = screen();
    const Span span = visiblePart(x, y, width, height, clip);
    for (int j = span.firstRow; j < span.endRow; ++j) {
        // A negative x puts this offset before the row's start; under kClipColumns i begins at -x,
        // which brings the first pixel back to column 0.
        const int rowOffset = (y + j) * kScreenWidth + x;
        const uint8_t* source = image + j * width;
        for (int i = span.firstColumn; i < span.endColumn; ++i) {
            const uint8_t drawPixel = source[i];
            video[rowOffset + i] = drawPixel != 0 ? drawPixel : BackgroundBuffer[rowOffset + i];
        }
    }
}

void restoreBox(int x, int y, int width, int height, Clip clip)
{
    uint8_t* video = screen();
    const Span span = visiblePart(x, y, width, height, clip);
    for (int j = span.firstRow; j < span.endRow; ++j) {
        const int rowOffset = (y + j) * kScreenWidth + x;
        for (int i = span.firstColumn; i < span.endColumn; ++i) {
            video[rowOffset + i] = BackgroundBuffer[rowOffset + i];
        }
    }
}

void drawOpaque(uint8_t* target, int x, int y, const uint8_t* image, int width, int height)
{
    for (int j = 0; j < height; ++j) {
        const uint8_t* source = image + j * width;
        uint8_t* row = target + (y + j) * kScreenWidth + x;
        for (int i = 0; i < width; ++i) row[i] = source[i];
    }
}

}  // namespace tangleroo
