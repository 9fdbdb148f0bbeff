/*
 * Turns a palette-indexed picture into RGBA words, rewriting only the rectangle around what
 * changed. An update finds the changed row spans, renews the colour table and buffer size when
 * palette or size differ, then converts that rectangle.
 */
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

// Needs at least one span, in ascending row order, with last inclusive: row 3 from 5 to 9 and row
// 4 from 2 to 7 give x 2, y 3, width 8, height 2.
Rect RgbaFrame::bounds(const std::vector<RowSpan>& changes)
{
    int left = changes.front().first;
    int right = changes.front().last;
    for (const RowSpan& change : changes) {
        left = std::min(left, change.first);
        right = std::max(right, change.last);
    }
    return {left, changes.front().row, right - left + 1, changes.back().row - changes.front().row + 1};
}

void RgbaFrame::convert(const pc::Picture& picture, const Rect& region)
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
    const bool newColours = picture.palette != shownPalette_;
    const std::vector<RowSpan>& changes = changes_.find(picture, newColours);
    if (changes.empty()) {
        return false;
    }
    if (newColours || picture.width != width_ || picture.height != height_) {
        width_ = picture.width;
        height_ = picture.height;
        shownPalette_ = picture.palette;
        // Indices past the end of a short palette get the default colour, not one left from the
        // previous palette.
        colours_.fill(rgbaWord({}));
        std::transform(
            picture.palette.begin(),
            picture.palette.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(picture.palette.size(), 256)),
            colours_.begin(), rgbaWord);
        rgba_.resize(picture.pixels.size());
    }
    changed_ = bounds(changes);
    changes_.shown(picture);
    // Reads width_, colours_ and rgba_, so it must follow their renewal above.
    convert(picture, changed_);
    return true;
}

}  // namespace host::web
