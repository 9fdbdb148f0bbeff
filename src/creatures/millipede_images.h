// The six images every millipede segment is drawn with; head and body look alike.
// 8 x 8 palette indexes row by row, 0 transparent. Green legs (40..59), a red body (8..26)
// and a cyan face (135..153) at the front. Only the right-facing and the down-left images
// are drawn by hand; the other four are their mirror images, so all six stay one creature.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

constexpr int kSegmentSize = 8;
using SegmentImage = std::array<uint8_t, kSegmentSize * kSegmentSize>;

enum SegmentFacing : uint8_t {
    kFacingLeft,
    kFacingRight,
    kFacingDownLeft,
    kFacingDownRight,
    kFacingUpLeft,
    kFacingUpRight,
    kFacingCount,
};

namespace segment_images {

constexpr SegmentImage kRightFacing = {
    0x00, 0x28, 0x2a, 0x00, 0x00, 0x2d, 0x2f, 0x00,
    0x00, 0x08, 0x0a, 0x0b, 0x8b, 0x8e, 0x8e, 0x00,
    0x08, 0x0a, 0x0b, 0x0d, 0x0d, 0x8d, 0x8f, 0x98,
    0x0a, 0x0d, 0x0f, 0x0f, 0x0f, 0x16, 0x16, 0x17,
    0x0b, 0x0f, 0x16, 0x19, 0x17, 0x0e, 0x0e, 0x0e,
    0x0d, 0x0f, 0x16, 0x17, 0x0e, 0x8e, 0x90, 0x99,
    0x00, 0x16, 0x0e, 0x0e, 0x8a, 0x8c, 0x8d, 0x00,
    0x00, 0x2c, 0x37, 0x00, 0x00, 0x39, 0x3b, 0x00,
};

// The body laid along the diagonal from the tail at the top right to the face at the
// bottom left, a pair of legs on either flank and the jaws open at the front corner.
constexpr SegmentImage kDownLeft = {
    0x00, 0x00, 0x2b, 0x2b, 0x00, 0x0c, 0x0c, 0x00,
    0x00, 0x00, 0x00, 0x0d, 0x0d, 0x0d, 0x0d, 0x0c,
    0x2b, 0x00, 0x0f, 0x0f, 0x0f, 0x0f, 0x0d, 0x0c,
    0x2b, 0x8c, 0x0e, 0x16, 0x19, 0x0f, 0x0d, 0x00,
    0x00, 0x8e, 0x0e, 0x17, 0x16, 0x0f, 0x0d, 0x2b,
    0x90, 0x0e, 0x0e, 0x0e, 0x0e, 0x0f, 0x00, 0x2b,
    0x17, 0x0e, 0x0e, 0x8e, 0x8c, 0x00, 0x00, 0x00,
    0x00, 0x17, 0x90, 0x00, 0x2b, 0x2b, 0x00, 0x00,
};

constexpr SegmentImage mirroredLeftToRight(const SegmentImage& image)
{
    SegmentImage result{};
    for (int row = 0; row < kSegmentSize; ++row) {
        for (int column = 0; column < kSegmentSize; ++column) {
            result[row * kSegmentSize + column] =
                image[row * kSegmentSize + (kSegmentSize - 1 - column)];
        }
    }
    return result;
}

constexpr SegmentImage upsideDown(const SegmentImage& image)
{
    SegmentImage result{};
    for (int row = 0; row < kSegmentSize; ++row) {
        for (int column = 0; column < kSegmentSize; ++column) {
            result[row * kSegmentSize + column] =
                image[(kSegmentSize - 1 - row) * kSegmentSize + column];
        }
    }
    return result;
}

}  // namespace segment_images

// Indexed by SegmentFacing.
constexpr std::array<SegmentImage, kFacingCount> SegmentImages = {
    segment_images::mirroredLeftToRight(segment_images::kRightFacing),
    segment_images::kRightFacing,
    segment_images::kDownLeft,
    segment_images::mirroredLeftToRight(segment_images::kDownLeft),
    segment_images::upsideDown(segment_images::kDownLeft),
    segment_images::upsideDown(segment_images::mirroredLeftToRight(segment_images::kDownLeft)),
};

}  // namespace tangleroo
