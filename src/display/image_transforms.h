// Images drawn once and turned at compile time: a creature that walks both ways shows each
// image and its left-right mirror, and one that climbs and falls shows them upside down too.
// Building the turned images from the drawn ones keeps them from drifting apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tangleroo {

template <std::size_t Width, std::size_t Height>
using Image = std::array<uint8_t, Width * Height>;

template <std::size_t Width, std::size_t Height>
constexpr Image<Width, Height> mirroredImage(const Image<Width, Height>& image)
{
    Image<Width, Height> mirror{};
    for (std::size_t row = 0; row < Height; ++row) {
        for (std::size_t column = 0; column < Width; ++column) {
            mirror[row * Width + column] = image[row * Width + (Width - 1 - column)];
        }
    }
    return mirror;
}

template <std::size_t Width, std::size_t Height>
constexpr Image<Width, Height> upsideDownImage(const Image<Width, Height>& image)
{
    Image<Width, Height> turned{};
    for (std::size_t row = 0; row < Height; ++row) {
        for (std::size_t column = 0; column < Width; ++column) {
            turned[row * Width + column] = image[(Height - 1 - row) * Width + column];
        }
    }
    return turned;
}

}  // namespace tangleroo
