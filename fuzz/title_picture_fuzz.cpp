// The title picture decoder on any bytes: it must never write past the picture, and what it
// reports must add up to what the file held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::size_t kPicture = 64000;
    // One byte of guard on each side, which the decoder must leave alone.
    static std::vector<uint8_t> buffer(kPicture + 2, 0xA5);
    // fmemopen refuses an empty buffer; an empty file is still a case worth decoding.
    static const uint8_t kNothing = 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(size == 0 ? &kNothing : data), size == 0 ? 1 : size, "rb");
    if (file == nullptr) std::abort();
    if (size == 0) std::fgetc(file);
    const tangleroo::PictureDecodeResult result = tangleroo::decodePictureRuns(file, buffer.data() + 1, kPicture);
    std::fclose(file);
    if (buffer.front() != 0xA5 || buffer.back() != 0xA5) std::abort();
    if (result.pixelsWritten > kPicture || result.runsRead > size / 3 || result.strayBytes > 2) std::abort();
    if (!result.overlong && result.runsRead * 3 + result.strayBytes != size) std::abort();
    return 0;
}
