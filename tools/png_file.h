// The picture tools' PNG files. Failures throw PictureFileError, naming the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/common/posix/png_file.h"
#include "tools/rgb.h"
#include "tools/tool_error.h"

namespace tangleroo::tools {

using PngImage = host::PngImage;

PngImage readPng(const std::string& path);

// An 8-bit indexed PNG with the whole 256-entry palette, written whole or not at all.
void writeIndexedPng(const std::string& path, const uint8_t* indexes, int width, int height,
                     const std::array<Rgb, 256>& palette);
// An 8-bit RGBA PNG, 4 bytes a pixel, row by row.
void writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace tangleroo::tools
