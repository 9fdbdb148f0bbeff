#include "display/picture_decoder.h"

#include <algorithm>
#include <cstring>

namespace tangleroo {

PictureDecodeResult decodePictureRuns(std::FILE* file, uint8_t* picture, std::size_t capacity)
{
    PictureDecodeResult result;
    uint8_t record[kPictureRunBytes];
    for (;;) {
        const std::size_t got = std::fread(record, 1, kPictureRunBytes, file);
        if (got < kPictureRunBytes) {
            result.strayBytes = got;
            return result;
        }
        const std::size_t length = record[0] | (record[1] << 8);
        const std::size_t room = capacity - result.pixelsWritten;
        std::memset(picture + result.pixelsWritten, record[2], std::min(length, room));
        result.pixelsWritten += std::min(length, room);
        ++result.runsRead;
        // A run that reaches past the end means the rest of the file cannot belong to this
        // picture; reading on would only drop more.
        if (length > room) {
            result.overlong = true;
            return result;
        }
    }
}

}  // namespace tangleroo
