// The PC's picture as the page's canvas takes it: 8-bit RGBA at the picture's own size (the
// page lets the browser scale the canvas), converted only where the picture changed, so that
// the browser too redraws only that part.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/common/picture_changes.h"
#include "host/common/rect.h"
#include "pc/screen_picture.h"

namespace host::web {

class RgbaFrame {
public:
    // Takes `picture`; returns true when it differs from the one taken before (its pixels,
    // palette or size). The RGBA pixels are then its own, and changed() bounds the pixels
    // that differ (the whole picture after a change of size or palette).
    bool update(const pc::Picture& picture);

    const uint8_t* rgba() const { return reinterpret_cast<const uint8_t*>(rgba_.data()); }
    int width() const { return width_; }
    int height() const { return height_; }
    const Rect& changed() const { return changed_; }

private:
    static Rect bounds(const std::vector<RowSpan>& changes);
    void convert(const pc::Picture& picture, const Rect& region);

    int width_ = 0;
    int height_ = 0;
    Rect changed_;
    PictureChanges changes_;
    std::vector<pc::Rgb8> shownPalette_;
    std::array<uint32_t, 256> colours_{};
    std::vector<uint32_t> rgba_;
};

}  // namespace host::web
