// Writes a picture of the PC's screen as an 8-bit indexed PNG with the picture's palette.
#pragma once

#include <string>

#include "pc/screen_picture.h"

namespace host::headless {

// Returns an empty string on success, else what went wrong.
std::string writePng(const std::string& path, const pc::Picture& picture);

}  // namespace host::headless
