// The 8 x 8 character font that the console draws with (code page 437).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Rows from the top; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<uint8_t, 8>;

const Glyph& fontGlyph(uint8_t code);

}  // namespace pc
