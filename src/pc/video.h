// The VGA adapter as the video BIOS leaves it: the current mode, the 64000 bytes of mode 13h
// memory at A000h, the character and attribute cells of the text modes at B800h, and the
// DAC's 256 colour registers.
//
// Rules of the real adapter kept here:
// - A mode set clears the screen (both memories here) and puts the cursor home; mode 13h
//   also loads the BIOS default colour table into the DAC (248 colours, the last 8 black).
//   The text modes leave the DAC alone: they are shown in the 16 fixed text colours.
// - The DAC holds 6 bits per component; a block load keeps the low six bits of each byte,
//   and registers past 255 do not exist (a block that runs past the end stops there).
// - Text cells: character in the low byte, attribute in the high byte; attribute bits 0-3
//   foreground, 4-6 background, 7 blink.
// - The text modes' hardware cursor: a mode set gives it the BIOS's default shape, the
//   underline on the cell's last two scan lines (lines 6 and 7 of the 8 x 8 cells our font
//   draws). The CRTC draws it in the cell's foreground colour wherever the BIOS cursor is;
//   graphics modes have none.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga_palette.h"

namespace pc {

struct TextCell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
};

// Scan lines of a cell, from 0 at the top, that the hardware cursor covers.
struct TextCursorShape {
    int firstLine = 6;
    int lastLine = 7;
};

struct TextGeometry {
    int columns = 80;
    int rows = 25;
};

class Video {
public:
    static constexpr int kTextRows = 25;
    static constexpr int kMaxTextColumns = 80;

    Video();

    void setMode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    bool isTextMode() const;
    // The grid of character cells: 80 x 25 in mode 3, 40 x 25 in modes 1 and 13h.
    TextGeometry textGeometry() const;

    uint8_t* vga() { return vga_.data(); }
    const uint8_t* vga() const { return vga_.data(); }

    const TextCursorShape& cursorShape() const { return cursorShape_; }

    void setDacBlock(int first, int count, const uint8_t* rgb);
    const std::array<Rgb6, 256>& dac() const { return dac_; }

    // Cells from (0, 0) at the top left; row stride kMaxTextColumns.
    TextCell& cell(int column, int row) { return text_[row * kMaxTextColumns + column]; }
    const TextCell& cell(int column, int row) const { return text_[row * kMaxTextColumns + column]; }

private:
    uint8_t mode_ = 0x03;
    std::array<uint8_t, 64000> vga_{};
    std::array<TextCell, kTextRows * kMaxTextColumns> text_{};
    std::array<Rgb6, 256> dac_{};
    TextCursorShape cursorShape_{};
};

}  // namespace pc
