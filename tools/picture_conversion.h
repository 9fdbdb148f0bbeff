// The two conversions of the picture tool, between a title picture file and a PNG in the
// title palette's colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/png_file.h"

namespace tangleroo::tools {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr std::size_t kPicturePixels = std::size_t{kPictureWidth} * kPictureHeight;

// A picture file as the game would show it, and what was wrong with the file: one
// sentence per fault, empty for a well-formed file.
struct LoadedPicture {
    std::vector<uint8_t> pixels;  // kPicturePixels; what the file leaves unwritten is 0
    std::vector<std::string> faults;
};

// Throws PictureFileError when the file cannot be read at all.
LoadedPicture readPictureFile(const std::string& path);

// The palette indexes of a 320 x 200 PNG. Each colour must be one of the title palette's;
// an indexed PNG whose palette entry matches the title palette's entry of the same index
// keeps that index, so a picture converted to PNG and back is unchanged. Any other colour
// takes the first title index that shows it. Throws PictureFileError naming the first
// pixel that cannot be converted.
std::vector<uint8_t> pictureFromPng(const PngImage& image, const std::string& path);

}  // namespace tangleroo::tools
