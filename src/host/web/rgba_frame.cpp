#include "host/web/rgba_frame.h"

#include <algorithm>
#include <cstring>

namespace host::web {

namespace {

// The canvas's pixels are R, G, B, A bytes in memory order: on a little-endian machine (wasm
// is one) red is the low byte of the word.
uint32_t rgbaWord(const pc::Rgb8& c)
{
    return 0xFF000000u | static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.g) << 8 | c.r;
}

}  // namespace

Region RgbaFrame::findChange(const pc::Picture& picture) const
{
    const auto width = static_cast<size_t>(width_);
    int top = height_;
    int bottom = -1;
    int left = width_;
    int right = -1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* now = picture.pixels.data() + static_cast<size_t>(y) * width;
        const uint8_t* shown = shownPixels_.data() + static_cast<size_t>(y) * width;
        if (std::memcmp(now, shown, width) == 0) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        int first = 0;
        while (now[first] == shown[first]) ++first;
        int last = width_ - 1;
        while (now[last] == shown[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

void RgbaFrame::convert(const pc::Picture& picture, const Region& region)
{
    for (int y = region.y; y < region.y + region.height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (size_t x = static_cast<size_t>(region.x); x < static_cast<size_t>(region.x + region.width); ++x) {
            rgba_[row + x] = colours_[picture.pixels[row + x]];
        }
    }
}

bool RgbaFrame::update(const pc::Picture& picture)
{
    if (picture.width == width_ && picture.height == height_ && picture.palette == shownPalette_) {
        changed_ = findChange(picture);
        if (changed_.width == 0) {
            return false;
        }
    } else {
        width_ = picture.width;
        height_ = picture.height;
        shownPalette_ = picture.palette;
        colours_.fill(rgbaWord({}));
        std::transform(
            picture.palette.begin(),
            picture.palette.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(picture.palette.size(), 256)),
            colours_.begin(), rgbaWord);
        rgba_.resize(picture.pixels.size());
        changed_ = {0, 0, width_, height_};
    }
    shownPixels_ = picture.pixels;
    convert(picture, changed_);
    return true;
}

}  // namespace host::web
