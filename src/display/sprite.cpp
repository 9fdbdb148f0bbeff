#include "display/sprite.h"

#include <algorithm>
#include <cstring>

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

// Eight pixels at a time: each image byte that is not 0, else the background's byte. The
// high bit of every byte of `nonZero` says whether that image byte is set.
uint64_t overlay(uint64_t image, uint64_t background)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t nonZero = (((image & kLow7) + kLow7) | image) & kHigh;
    const uint64_t imageBytes = (nonZero >> 7) * 0xFF;
    return image | (background & ~imageBytes);
}

void overlay8(uint8_t* __restrict out, const uint8_t* __restrict image, const uint8_t* __restrict background)
{
    uint64_t imagePixels = 0;
    uint64_t backgroundPixels = 0;
    std::memcpy(&imagePixels, image, 8);
    std::memcpy(&backgroundPixels, background, 8);
    const uint64_t pixels = overlay(imagePixels, backgroundPixels);
    std::memcpy(out, &pixels, 8);
}

// Copies a few bytes inline in pieces of fixed size: as a loop it would be made a call of
// memcpy, costing more than the copy.
void copyFew(uint8_t* __restrict out, const uint8_t* __restrict in, int count)
{
    if (count >= 32) {
        std::memcpy(out, in, static_cast<size_t>(count));
        return;
    }
    int i = 0;
    if (count & 16) {
        std::memcpy(out, in, 16);
        i = 16;
    }
    if (count & 8) {
        std::memcpy(out + i, in + i, 8);
        i += 8;
    }
    if (count & 4) {
        std::memcpy(out + i, in + i, 4);
        i += 4;
    }
    if (count & 2) {
        std::memcpy(out + i, in + i, 2);
        i += 2;
    }
    if (count & 1) out[i] = in[i];
}

// Calls `row(screenOffset, imageOffset)` for each row of the visible part of a box whose
// image is `width` pixels wide.
template <typename Row>
void eachRow(int x, int y, int width, const Span& span, Row row)
{
    for (int j = span.firstRow; j < span.endRow; ++j)
        row((y + j) * kScreenWidth + x + span.firstColumn, j * width + span.firstColumn);
}

}  // namespace

// Figures are drawn thousands of times a frame at high levels, nearly all of them 8 or 16
// pixels wide and uncut: those widths go eight pixels at a time, chosen once for the box.
// The screen, the background buffer and the image never overlap.
void drawImage(int x, int y, const uint8_t* image, int width, int height, Clip clip)
{
    uint8_t* __restrict video = screen();
    const uint8_t* __restrict background = BackgroundBuffer;
    const Span span = visiblePart(x, y, width, height, clip);
    const int count = span.endColumn - span.firstColumn;
    switch (count) {
    case 8:
        eachRow(x, y, width, span, [&](int at, int from) { overlay8(video + at, image + from, background + at); });
        break;
    case 16:
        eachRow(x, y, width, span, [&](int at, int from) {
            overlay8(video + at, image + from, background + at);
            overlay8(video + at + 8, image + from + 8, background + at + 8);
        });
        break;
    default:
        eachRow(x, y, width, span, [&](int at, int from) {
            for (int i = 0; i < count; ++i) video[at + i] = image[from + i] != 0 ? image[from + i] : background[at + i];
        });
        break;
    }
}

void restoreBox(int x, int y, int width, int height, Clip clip)
{
    uint8_t* __restrict video = screen();
    const uint8_t* __restrict background = BackgroundBuffer;
    const Span span = visiblePart(x, y, width, height, clip);
    const int count = span.endColumn - span.firstColumn;
    switch (count) {
    case 1: eachRow(x, y, width, span, [&](int at, int) { video[at] = background[at]; }); break;
    case 8: eachRow(x, y, width, span, [&](int at, int) { std::memcpy(video + at, background + at, 8); }); break;
    default:
        if (count > 0) eachRow(x, y, width, span, [&](int at, int) { copyFew(video + at, background + at, count); });
        break;
    }
}

void drawOpaque(uint8_t* target, int x, int y, const uint8_t* image, int width, int height)
{
    for (int j = 0; j < height; ++j) copyFew(target + (y + j) * kScreenWidth + x, image + j * width, width);
}

}  // namespace tangleroo
