// The title palette as a PNG shows it: each 6-bit DAC component v as round(v * 255 / 63),
// the same scaling as the headless host's screenshots.
#pragma once

#include <array>

#include "tools/rgb.h"

namespace tangleroo::tools {

const std::array<Rgb, 256>& titleColours();

}  // namespace tangleroo::tools
