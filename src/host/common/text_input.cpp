/*
 * Walks the UTF-8 text one code point at a time and looks each up in code page 437. Malformed
 * bytes become 0xFFFD, which the code page lacks, so they drop out by the same path as characters
 * a PC could not type.
 */
#include "host/common/text_input.h"

#include <optional>

#include "pc/code_page_437.h"

namespace host {

namespace {

// Decodes one code point; returns 0xFFFD for a malformed sequence, stepping past one byte.
char32_t nextCodePoint(std::string_view text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < length; ++i) {
        // The byte that breaks the sequence is left unread and starts the next character: C3 41
        // loses the C3 but keeps the "A".
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9, an e with an acute accent.
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

std::optional<uint8_t> codeFor(char32_t c)
{
    // Printable ASCII is itself; below it are control characters, never typed as text.
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<uint8_t>(c);
    }
    // The search starts at 0x7F because the code page has a printable character there, where ASCII
    // has a control code.
    for (int code = 0x7F; code < 256; ++code) {
        if (pc::kCodePage437[code] == c) {
            return static_cast<uint8_t>(code);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> codePage437Codes(std::string_view utf8)
{
    std::vector<uint8_t> codes;
    size_t at = 0;
    while (at < utf8.size()) {
        if (const auto code = codeFor(nextCodePoint(utf8, at))) {
            codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace host
