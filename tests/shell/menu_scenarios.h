// What the menu and options scenarios share: a run with the title picture the build drew,
// the picture and palette the menu must show, and the text the console printed into a
// mode 13h screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace tangleroo::testing {

// Runs `script` with the shipped title picture in the program's directory.
ScenarioRun runWithTitlePicture(const std::string& script);

// The shipped picture's 64000 palette indexes.
const std::vector<uint8_t>& titlePicturePixels();
// True when the screenshot is the title picture, pixel for pixel.
bool showsTitlePicture(const Screenshot& screenshot);
// The title palette as a dump shows the DAC: 256 [r, g, b] of 6 bits.
nlohmann::json titlePaletteDac();

// The characters printed in `length` cells from (column, row), counted from 1: each cell's
// index-7 pixels against the console's font; '?' for a cell that holds no character.
std::string screenText(const Screenshot& screenshot, int column, int row, int length);

}  // namespace tangleroo::testing
