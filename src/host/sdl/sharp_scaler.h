// Scales the PC's picture into the window sharply and cheaply.
//
// Each output pixel takes the source pixel it lies in; one that straddles the border of two
// source pixels is their mix by the share of it that each covers. So at whole scales nothing
// is blurred, and at any other scale every source pixel keeps exactly its share of the width
// and height (no column or row drawn wider than its neighbours), with soft one-pixel seams.
//
// Only what changed is redone: for each source row that changed, each span of columns that
// changed is scaled once horizontally into a row cache, and the output rows of that source
// row are copies of it (rows on a seam are mixes of two cached rows). A present therefore
// costs in proportion to what moved, which keeps a software-only display (Xvfb, a weak
// machine) at a few percent of a core.
//
// Pixels are 32 bits with four 8-bit channels in any order; mixing treats the four bytes
// alike, so the scaler does not need to know the order.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/picture_changes.h"
#include "host/sdl/picture_layout.h"

namespace host::sdl {

class SharpScaler {
public:
    // Output smaller than the source drops the source pixels that fall between its pixels.
    void configure(int sourceWidth, int sourceHeight, int outWidth, int outHeight);
    bool configuredFor(int sourceWidth, int sourceHeight, int outWidth, int outHeight) const;

    // Scales the changed spans of `source` (sourceWidth x sourceHeight pixels, row by row)
    // into `out` (outWidth x outHeight pixels with a row stride of `outPitch` pixels).
    // Spans must come in order of rows and, within a row, of columns, none overlapping.
    // Appends the output rectangles that changed, in output coordinates, the spans of a row
    // and of consecutive rows merged into bands.
    void scale(const uint32_t* source, const std::vector<RowSpan>& changes, uint32_t* out, int outPitch,
               std::vector<Rect>& changed);

private:
    struct Tap {
        int source = 0;       // the source pixel of the output pixel
        uint32_t weight = 0;  // its share in 1/256; the rest comes from source + 1
    };
    struct Reach {
        int first = 0;  // the output pixels that a source pixel contributes to
        int last = 0;
    };

    static void buildTaps(int sourceCount, int outCount, std::vector<Tap>& taps, std::vector<Reach>& reach);
    void scaleRow(const uint32_t* sourceRow, uint32_t* cacheRow, int firstOut, int lastOut) const;

    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int outWidth_ = 0;
    int outHeight_ = 0;
    std::vector<Tap> columnTaps_;
    std::vector<Reach> columnReach_;
    std::vector<Tap> rowTaps_;
    std::vector<Reach> rowReach_;
    std::vector<uint32_t> rowCache_;  // each source row scaled to the output width
};

// The mix of two pixels, `weight` / 256 of the first, channel by channel.
inline uint32_t mixPixels(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t rest = 256 - weight;
    const uint32_t evens = (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
    const uint32_t odds = (((a >> 8) & 0x00FF00FFu) * weight + ((b >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
    return evens | odds;
}

// Two pixels side by side in 64 bits, each mixed as mixPixels does: a channel's sum is at
// most 255 * 256, which keeps to its 16 bits.
inline uint64_t mixPixelPairs(uint64_t a, uint64_t b, uint64_t weight)
{
    constexpr uint64_t kEvens = 0x00FF00FF00FF00FFull;
    const uint64_t rest = 256 - weight;
    const uint64_t evens = (((a & kEvens) * weight + (b & kEvens) * rest) >> 8) & kEvens;
    const uint64_t odds = (((a >> 8) & kEvens) * weight + ((b >> 8) & kEvens) * rest) & ~kEvens;
    return evens | odds;
}

}  // namespace host::sdl
