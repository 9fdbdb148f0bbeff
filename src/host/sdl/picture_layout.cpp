/*
 * Works out in whole pixels where the picture sits, how large the window starts, and where a
 * window position falls in the picture.
 */
#include "host/sdl/picture_layout.h"

#include <algorithm>

namespace host::sdl {

Rect pictureRect(int windowWidth, int windowHeight)
{
    Rect rect;
    // Compares the shapes without dividing. For 1000 x 600, 240000 exceeds 192000, so the height
    // decides: 800 x 600, with x at 100.
    if (windowWidth * kBaseHeight <= windowHeight * kBaseWidth) {
        rect.width = windowWidth;
        rect.height = windowWidth * kBaseHeight / kBaseWidth;
    } else {
        rect.height = windowHeight;
        rect.width = windowHeight * kBaseWidth / kBaseHeight;
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

int firstWindowScale(int desktopWidth, int desktopHeight)
{
    // For 1920 x 1080 the width allows 1536 / 320 = 4 and the height 864 / 240 = 3, so the scale
    // is 3.
    const int fits = std::min(desktopWidth * 4 / 5 / kBaseWidth, desktopHeight * 4 / 5 / kBaseHeight);
    return std::max(fits, kMinimumWindowWidth / kBaseWidth);
}

host::PicturePoint picturePointAt(const Rect& picture, int x, int y)
{
    // A tiny window can round a side to 0, which must not become a divisor.
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    return {static_cast<double>(x - picture.x) / picture.width, static_cast<double>(y - picture.y) / picture.height,
            contains(picture, x, y)};
}

bool contains(const Rect& rect, int x, int y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

}  // namespace host::sdl
