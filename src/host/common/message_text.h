// The message line's text laid out over the picture in the host's own pixels (the window's),
// in the PC's 8 x 8 font on a dark box: each font pixel as large as a pixel of the game's
// 320 x 200 picture where the line fits so, smaller where it does not, and broken at spaces
// and slashes into a few rows rather than cut, so that a file's whole name can be read at
// every window size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/rect.h"

namespace host {

enum class MessagePlace { Bottom, Middle };

struct MessageLayout {
    std::vector<std::string> rows;
    int glyphScale = 1;  // host pixels a font pixel
    Rect box;            // the dark box, within the picture
    Rect text;           // where the first row's first glyph starts, and the rows' extent
};

// Lays out `text` over `picture` (a rectangle of host pixels showing the 320 x 200 picture);
// an empty text or a picture too small for one glyph gives an empty box.
MessageLayout layOutMessage(std::string_view text, const Rect& picture, MessagePlace place);

// Draws `layout` into 32-bit pixels, `pitch` pixels a row: `paper` over the box, `ink` for the text.
void drawMessage(const MessageLayout& layout, uint32_t* pixels, int pitch, uint32_t ink, uint32_t paper);

}  // namespace host
