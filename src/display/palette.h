// The one palette table in memory, the two palettes built from colour ramps, and the level
// rotation that recolours the playfield.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

// Components on the DAC's 6-bit scale, 0..63.
struct PaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

using Palette = std::array<PaletteEntry, 256>;
static_assert(sizeof(Palette) == 768, "the DAC block is sent as 768 packed bytes");

extern Palette currentPalette;

// The 16-step ramp a(k) = k * 4.2 and the 32-step grey ramp g(k) = k * 2.03, each rounded
// half up from single precision.
constexpr std::array<uint8_t, 16> kRamp16 = {0, 4, 8, 13, 17, 21, 25, 29, 34, 38, 42, 46, 50, 55, 59, 63};
constexpr std::array<uint8_t, 32> kGreyRamp32 = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
                                                 32, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63};

void clearPalette();
void buildTitlePalette();
void buildGamePalette();
// Sends all 256 entries to the DAC in one video BIOS call.
void loadPalette();
// Entries 0..223 move 32 places toward lower indexes (each hue takes the next one's place),
// then the table is loaded. Seven rotations bring the colours back.
void advanceLevelPalette();

}  // namespace tangleroo
