/*
 * Turns the text cells into UTF-8 lines, with colour sequences when the Ansi style asks for them.
 * textScreenAboveCursor trims each row with blankCell and then writes what is left; textRow trims
 * nothing.
 */
#include "pc/text_export.h"

#include <array>

#include "pc/code_page_437.h"
#include "pc/console.h"
#include "pc/video.h"

namespace pc {

namespace {

// The PC's colour order (blue first) in ANSI's (red first).
constexpr std::array<int, 8> kAnsiColor = {0, 4, 2, 6, 1, 5, 3, 7};

// Attribute 1Eh gives ESC[0;93;44m: foreground 14 is 90 plus entry 6, which is 3, and background 1
// maps to 4. The leading 0 clears a blink left on by the cell before.
std::string ansiAttribute(uint8_t attribute)
{
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    std::string sequence = "\x1b[0;";
    sequence += std::to_string((foreground >= 8 ? 90 : 30) + kAnsiColor[foreground & 7]);
    sequence += ';';
    sequence += std::to_string(40 + kAnsiColor[background]);
    if ((attribute & 0x80) != 0) sequence += ";5";
    sequence += 'm';
    return sequence;
}

bool blankCell(const TextCell& cell, TextStyle style)
{
    const bool blankCharacter = cell.character == ' ' || cell.character == 0 || cell.character == 255;
    if (style == TextStyle::Plain) return blankCharacter;
    // A coloured background shows even behind a space, so with colours only blanks on background 0
    // may be trimmed.
    return blankCharacter && (cell.attribute & 0x70) == 0;
}

}  // namespace

std::string textRow(const Video& video, int row)
{
    std::string text;
    for (int column = 0; column < video.textGeometry().columns; ++column) {
        appendUtf8(text, video.cell(column, row).character);
    }
    return text;
}

std::string textScreenAboveCursor(const Video& video, const Console& console, TextStyle style)
{
    if (!video.isTextMode()) return {};
    std::string text;
    const int columns = video.textGeometry().columns;
    for (int row = 0; row < console.wherey() - 1; ++row) {
        int end = columns;
        while (end > 0 && blankCell(video.cell(end - 1, row), style)) --end;
        // No attribute equals -1, so each row that isn't blank states its colours anew after the
        // reset that ended the last one.
        int shownAttribute = -1;
        for (int column = 0; column < end; ++column) {
            const TextCell& cell = video.cell(column, row);
            if (style == TextStyle::Ansi && cell.attribute != shownAttribute) {
                text += ansiAttribute(cell.attribute);
                shownAttribute = cell.attribute;
            }
            appendUtf8(text, cell.character);
        }
        if (style == TextStyle::Ansi && shownAttribute >= 0) text += "\x1b[0m";
        text += '\n';
    }
    return text;
}

}  // namespace pc
