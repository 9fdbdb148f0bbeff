// The cell images of the mushroom field: 8 x 8 palette indexes, row by row, drawn opaque.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

using CellImage = std::array<uint8_t, 64>;

// Indexed by kind 0..5. Open-field cells lie on index 0; player-area cells on index 255,
// each the open-field image of its kind with every 0 byte made 255.
const CellImage& openFieldImage(uint8_t kind);
const CellImage& playerAreaImage(uint8_t kind);

}  // namespace tangleroo
