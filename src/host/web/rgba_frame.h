// The PC's picture as the page's canvas takes it: 8-bit RGBA at the picture's own size (the
// page lets the browser scale the canvas), converted only when the picture changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/screen_picture.h"

namespace host::web {

class RgbaFrame {
public:
    // Takes `picture`; returns true when it differs from the one taken before (its pixels,
    // palette or size), and then the RGBA pixels are its own.
    bool update(const pc::Picture& picture);

    const uint8_t* rgba() const { return reinterpret_cast<const uint8_t*>(rgba_.data()); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> shownPixels_;
    std::vector<pc::Rgb8> shownPalette_;
    std::array<uint32_t, 256> colours_{};
    std::vector<uint32_t> rgba_;
};

}  // namespace host::web
