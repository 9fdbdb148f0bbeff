// Screenshots saved by F12: PNG files in a directory under the next numbered name
// (host/common/numbered_name.h). The file is written whole
// under a temporary name first and then linked to its own, so no half-written screenshot and
// no existing file is ever left behind or overwritten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::sdl {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
};

struct SavedScreenshot {
    std::string name;   // the file's path; empty when it could not be saved
    std::string error;  // what went wrong then
};

// Into `directory`, an existing one; empty: the current directory.
SavedScreenshot saveScreenshot(const RgbImage& image, const std::string& directory);

}  // namespace host::sdl
