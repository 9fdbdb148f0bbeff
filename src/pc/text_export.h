// The text screen as text for a terminal, as it stayed on a DOS screen when a program ended
// and the prompt followed: the rows above the cursor, one line each.
#pragma once

#include <string>

namespace pc {

class Video;
class Console;

enum class TextStyle {
    Plain,  // the characters only, trailing blanks dropped
    Ansi,   // with the cells' colours (and blink) as ANSI escape sequences
};

// Empty when the screen is in graphics mode.
std::string textScreenAboveCursor(const Video& video, const Console& console, TextStyle style);

// One row of the text screen as UTF-8, every cell included.
std::string textRow(const Video& video, int row);

}  // namespace pc
