// The main menu's four buttons along the bottom of the picture: rows 176..199, four
// columns of 80 pixels. Each button's outermost pixels are the rows and columns that do
// not answer a click, so the dark frame shows exactly where a click counts.
#pragma once

#include "canvas.h"

namespace title_art {

constexpr int kButtonTop = 176;
constexpr int kButtonBottom = 199;
constexpr int kButtonWidth = 80;

void drawMenuButtons(Canvas& canvas);

}  // namespace title_art
