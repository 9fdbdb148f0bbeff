/*
 * Cuts the pixels, from first to last, into runs of one index and writes each as a three-byte
 * record.
 */
#include "tools/picture_encoder.h"

#include <algorithm>

namespace tangleroo::tools {

namespace {

constexpr std::size_t kLongestRun = 0xFFFF;

// Low byte first: 300 pixels of index 5 become 0x2C, 0x01, 0x05. A length above kLongestRun would
// lose its upper bits.
void appendRun(std::vector<uint8_t>& file, std::size_t length, uint8_t index)
{
    file.push_back(static_cast<uint8_t>(length & 0xFF));
    file.push_back(static_cast<uint8_t>(length >> 8));
    file.push_back(index);
}

}  // namespace

std::vector<uint8_t> encodePictureRuns(const uint8_t* pixels, std::size_t count)
{
    std::vector<uint8_t> file;
    std::size_t start = 0;
    while (start < count) {
        const uint8_t index = pixels[start];
        // 70000 equal pixels split into records of 65535 and 4465.
        const std::size_t limit = std::min(count, start + kLongestRun);
        std::size_t end = start + 1;
        while (end < limit && pixels[end] == index) ++end;
        appendRun(file, end - start, index);
        start = end;
    }
    return file;
}

}  // namespace tangleroo::tools
