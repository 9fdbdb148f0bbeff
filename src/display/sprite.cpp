#include "display/sprite.h"

#include "display/screen.h"

namespace tangleroo {

namespace {

// Rows 0..7 are the status line, which no figure may draw over.
constexpr int kFirstFigureRow = 8;

bool skipped(int x, int y, Clip clip)
{
    if ((clip & kClipRows) && (y < kFirstFigureRow || y >= kScreenHeight)) return true;
    if ((clip & kClipColumns) && (x < 0 || x >= kScreenWidth)) return true;
    return false;
}

}  // namespace

void drawImage(int x, int y, const uint8_t* image, int width, int height, Clip clip)
{
    uint8_t* video = screen();
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const int drawX = x + i;
            const int drawY = y + j;
            if (skipped(drawX, drawY, clip)) continue;
            const int offset = drawY * kScreenWidth + drawX;
            const uint8_t drawPixel = image[j * width + i];
            video[offset] = drawPixel != 0 ? drawPixel : BackgroundBuffer[offset];
        }
    }
}

void restoreBox(int x, int y, int width, int height, Clip clip)
{
    uint8_t* video = screen();
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const int drawX = x + i;
            const int drawY = y + j;
            if (skipped(drawX, drawY, clip)) continue;
            const int offset = drawY * kScreenWidth + drawX;
            video[offset] = BackgroundBuffer[offset];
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
