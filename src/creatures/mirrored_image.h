// Creatures that walk both ways show each image and its left-right mirror; building the
// mirror at compile time keeps the two from drifting apart.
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

}  // namespace tangleroo
