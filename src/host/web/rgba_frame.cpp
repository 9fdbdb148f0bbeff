#include "host/web/rgba_frame.h"

#include <algorithm>

namespace host::web {

namespace {

// The canvas's pixels are R, G, B, A bytes in memory order: on a little-endian machine (wasm
// is one) red is the low byte of the word.
uint32_t rgbaWord(const pc::Rgb8& c)
{
    return 0xFF000000u | static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.g) << 8 | c.r;
}

}  // namespace

bool RgbaFrame::update(const pc::Picture& picture)
{
    if (picture.width == width_ && picture.height == height_ && picture.palette == shownPalette_ &&
        picture.pixels == shownPixels_) {
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    shownPixels_ = picture.pixels;
    shownPalette_ = picture.palette;
    colours_.fill(rgbaWord({}));
    std::transform(picture.palette.begin(), picture.palette.begin() + std::min<size_t>(picture.palette.size(), 256),
                   colours_.begin(), rgbaWord);
    rgba_.resize(picture.pixels.size());
    std::transform(picture.pixels.begin(), picture.pixels.end(), rgba_.begin(),
                   [this](uint8_t index) { return colours_[index]; });
    return true;
}

}  // namespace host::web
