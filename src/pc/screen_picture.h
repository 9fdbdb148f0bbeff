// What the PC's screen shows, for a host to present or save.
//
// Mode 13h: the 320 x 200 palette indexes of VGA memory, with the DAC as the palette (a 6-bit
// value v shown as round(v * 255 / 63)). Text modes: the cells drawn in the console's 8 x 8
// font, 8 pixels a cell (640 x 200 in mode 3, 320 x 200 in mode 1), in the 16 text colours;
// blinking characters show for 16 refreshes and hide for 16 at the VGA's 70 Hz, by PC time.
// Neither the mouse cursor nor the text modes' hardware cursor is part of the picture: a host
// presents presentedPicture(), which lays both over a copy, as they appear on a real screen
// without being in the program's memory; a saved screenshot is the picture alone, the same
// whatever the blink's phase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pc {

class Machine;

struct Rgb8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb8&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // palette indexes, row by row
    std::vector<Rgb8> palette;    // 256 entries in mode 13h, 16 in the text modes

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

uint8_t dacTo8Bit(uint8_t sixBit);

Picture visiblePicture(const Machine& machine);
// The same into `picture`, whose buffers are kept when they are large enough: what a host
// does at each present, so that presenting allocates nothing.
void visiblePicture(const Machine& machine, Picture& picture);

// The text modes' hardware cursor now: in the console's cell (from 0, 0 at the top left),
// shown for 8 refreshes and hidden for 8 at the VGA's 70 Hz by PC time, twice as fast as
// blinking characters and on together with them; never shown in mode 13h.
struct HardwareCursor {
    int column = 0;
    int row = 0;
    bool shown = false;
};
HardwareCursor hardwareCursor(const Machine& machine);

// The PC time after `machine`'s now at which the text modes' blinking next changes what a
// host shows (the hardware cursor's phase, on which the characters' changes fall too); none
// in mode 13h, whose picture only the program changes.
std::optional<uint64_t> nextBlinkUs(const Machine& machine);

// What a host shows: visiblePicture with the mouse cursor and then the hardware cursor over
// it. The hardware cursor's scan lines take the foreground colour of its cell as shown, so
// over the mouse's inverted cell they take the inverted one; they are drawn whether the
// character's own blink shows it or not.
Picture presentedPicture(const Machine& machine);
void presentedPicture(const Machine& machine, Picture& picture);

// Draws the mouse driver's cursor over `picture` (taken from the same machine) when the
// driver shows it: in mode 13h each pixel of the arrow's 16 x 16 box becomes
// (screen bit ? pixel : 0) XOR (cursor bit ? 0Fh : 0); in the text modes the cell under the
// cursor has its colours inverted (the default text cursor's masks 77FFh and 7700h).
void composeMouseCursor(const Machine& machine, Picture& picture);

}  // namespace pc
