// The lettering of the menu buttons: bold capitals 6 pixels wide and 7 high.
#pragma once

#include <cstdint>
#include <string_view>

#include "canvas.h"

namespace title_art {

constexpr int kGlyphHeight = 7;

// Width of `text` in pixels, a pixel between letters and four for a space.
int textWidth(std::string_view text);
// Writes `text` with its top-left corner at (x, y); a pixel of the glyph at row r gets
// rowShade(r).
template <typename RowShade>
void drawText(Canvas& canvas, int x, int y, std::string_view text, RowShade rowShade);

// The rows of one capital, most significant of five bits leftmost; spaces are blank.
const uint8_t* glyphRows(char letter);

template <typename RowShade>
void drawText(Canvas& canvas, int x, int y, std::string_view text, RowShade rowShade)
{
    for (const char letter : text) {
        if (letter == ' ') {
            x += 5;
            continue;
        }
        const uint8_t* rows = glyphRows(letter);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (rows[row] & (0x10 >> column)) {
                    canvas.plot(x + column, y + row, rowShade(row));
                    canvas.plot(x + column + 1, y + row, rowShade(row));
                }
            }
        }
        x += 7;
    }
}

}  // namespace title_art
