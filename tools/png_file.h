// Reading and writing the PNG files of the picture tools, through libpng. Failures throw
// PictureFileError.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/rgb.h"
#include "tools/tool_error.h"

namespace tangleroo::tools {

// A PNG as read: an indexed one keeps its indexes and palette as stored; any other kind is
// expanded to 8-bit RGB with its alpha.
struct PngImage {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<uint8_t> indexes;       // indexed: width * height, row by row
    std::vector<Rgb> palette;           // indexed: the PLTE entries in order
    std::vector<uint8_t> paletteAlpha;  // indexed: the tRNS alphas; an entry beyond is opaque
    std::vector<Rgb> colours;           // not indexed: width * height, row by row
    std::vector<uint8_t> alpha;         // not indexed: width * height, 255 where opaque
};

PngImage readPng(const std::string& path);

// An 8-bit indexed PNG with the whole 256-entry palette.
void writeIndexedPng(const std::string& path, const uint8_t* indexes, int width, int height,
                     const std::array<Rgb, 256>& palette);
// An 8-bit RGBA PNG, 4 bytes a pixel, row by row.
void writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace tangleroo::tools
