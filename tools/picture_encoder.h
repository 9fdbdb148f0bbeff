// Encodes a picture in the title picture's run-length format (see display/picture_decoder.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tangleroo::tools {

// Each stretch of equal pixels becomes as few records as its length allows (a record holds
// at most 65535 pixels), so equal pictures always give equal files.
std::vector<uint8_t> encodePictureRuns(const uint8_t* pixels, std::size_t count);

}  // namespace tangleroo::tools
