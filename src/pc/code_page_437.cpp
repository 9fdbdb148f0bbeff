/*
 * Appends a code page 437 character to a string as one to three UTF-8 bytes.
 */
#include "pc/code_page_437.h"

namespace pc {

void appendUtf8(std::string& text, uint8_t code)
{
    const char32_t c = kCodePage437[code];
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+2588, the full block, becomes E2 96 88.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace pc
