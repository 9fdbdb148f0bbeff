// The title picture's file format: a plain run of 3-byte records, each a 16-bit little-endian
// run length and the palette index it repeats. No header, no palette, no stated size; the
// runs laid end to end give the picture's bytes in screen order.
//
// The decoder needs only the standard library, so the picture tools link it on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tangleroo {

constexpr std::size_t kPictureRunBytes = 3;

// What one decoding did with its file.
struct PictureDecodeResult {
    std::size_t pixelsWritten = 0;  // from the picture's first byte on
    std::size_t runsRead = 0;       // whole records expanded, zero-length ones included
    // The file held more pixels than the picture: the pixels past its end were dropped and
    // decoding stopped at the first record that reached beyond it.
    bool overlong = false;
    std::size_t strayBytes = 0;  // a last record of one or two bytes, ignored
};

// Expands the records of `file`, from where it stands to its end, into `picture` from its
// first byte. Never writes past `capacity`. Does not clear what the file leaves unwritten.
PictureDecodeResult decodePictureRuns(std::FILE* file, uint8_t* picture, std::size_t capacity);

}  // namespace tangleroo
