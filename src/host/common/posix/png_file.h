// The program's PNG files, read and written through libpng: the screenshots of both hosts,
// the picture tool's pictures and what the tests read back. Failures throw PngError.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/screen_picture.h"

namespace host {

// What went wrong with a PNG, in words for the user.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A colour as a PNG stores it: 8 bits a component.
struct PngColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const PngColour&, const PngColour&) = default;
};

// A PNG as read: an indexed one keeps its indexes and palette as stored; any other kind is
// expanded to 8-bit RGB with its alpha.
struct PngImage {
    int width = 0;
    int height = 0;
    int bitDepth = 0;  // as stored: the indexes of an indexed PNG are read a byte each anyway
    bool indexed = false;
    std::vector<uint8_t> indexes;       // indexed: width * height, row by row
    std::vector<PngColour> palette;     // indexed: the PLTE entries in order
    std::vector<uint8_t> paletteAlpha;  // indexed: the tRNS alphas; an entry beyond is opaque
    std::vector<PngColour> colours;     // not indexed: width * height, row by row
    std::vector<uint8_t> alpha;         // not indexed: width * height, 255 where opaque
};

// Throws PngError saying "cannot open it: ...", "not a PNG file" or "damaged PNG: ...".
PngImage readPng(const std::string& path);

// Both write at the stream's position and leave it open; the caller closes it and checks that.
// An 8-bit indexed PNG: `indexes` holds width * height bytes, row by row, into `palette`.
void writeIndexedPng(std::FILE* file, int width, int height, const uint8_t* indexes,
                     std::span<const PngColour> palette);
// An 8-bit RGB PNG: `rgb` holds three bytes a pixel, row by row.
void writeRgbPng(std::FILE* file, int width, int height, const uint8_t* rgb);
// An 8-bit RGBA PNG: `rgba` holds four bytes a pixel, row by row.
void writeRgbaPng(std::FILE* file, int width, int height, const uint8_t* rgba);

// The PC's picture as an 8-bit indexed PNG with its palette, a file of its own at `path`.
void writePicturePng(const std::string& path, const pc::Picture& picture);

}  // namespace host
