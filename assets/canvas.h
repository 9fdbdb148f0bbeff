// The title picture while it is drawn: 320 x 200 palette indexes of the title palette, and
// the few shapes the picture is made of. Everything drawn outside the picture is dropped.
#pragma once

#include <array>
#include <cstdint>

namespace title_art {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

class Canvas {
public:
    void plot(int x, int y, uint8_t index)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[y * kWidth + x] = index;
    }
    uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
    void fillRect(int left, int top, int right, int bottom, uint8_t index);  // inclusive
    void line(int x0, int y0, int x1, int y1, uint8_t index);
    const uint8_t* data() const { return pixels_.data(); }

private:
    std::array<uint8_t, kWidth * kHeight> pixels_{};
};

}  // namespace title_art
