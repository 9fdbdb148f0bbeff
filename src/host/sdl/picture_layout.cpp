#include "host/sdl/picture_layout.h"

#include <algorithm>

namespace host::sdl {

Rect pictureRect(int windowWidth, int windowHeight)
{
    Rect rect;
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
    const int fits = std::min(desktopWidth * 4 / 5 / kBaseWidth, desktopHeight * 4 / 5 / kBaseHeight);
    return std::max(fits, kMinimumWindowWidth / kBaseWidth);
}

SourcePixel sourcePixelAt(const Rect& picture, int sourceWidth, int sourceHeight, int x, int y)
{
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const auto scale = [](int offset, int extent, int sourceExtent) {
        const long long scaled = static_cast<long long>(offset) * sourceExtent / extent;
        return static_cast<int>(std::clamp<long long>(scaled, 0, sourceExtent - 1));
    };
    return {scale(x - picture.x, picture.width, sourceWidth), scale(y - picture.y, picture.height, sourceHeight)};
}

bool contains(const Rect& rect, int x, int y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

}  // namespace host::sdl
