/*
 * Turns changed spans of source pixels into redrawn output pixels and a list of the rectangles
 * they cover. configure() must come first: it works out for each axis which source pixels feed an
 * output pixel (taps) and which output pixels a source pixel feeds (reaches). scale() then goes
 * through the changes twice, first filling the row cache across, then building output rows from it
 * downwards. The cache outlives a call, so an unchanged row next to a changed one can still be
 * mixed in.
 */
#include "host/sdl/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {

// Positions are compared in units where an output pixel is sourceCount wide and a source pixel
// outCount wide, which keeps the sums whole. With 2 source and 3 output pixels, output 0 is source
// 0, output 1 mixes sources 0 and 1 at weight 128, and output 2 is source 1.
void SharpScaler::buildTaps(int sourceCount, int outCount, std::vector<Tap>& taps, std::vector<Reach>& reach)
{
    taps.assign(outCount, {});
    // An empty range, so that min and max work from the first mark and last < 0 still tells a
    // pixel that reached no output.
    reach.assign(sourceCount, Reach{outCount, -1});
    const int64_t s = sourceCount;
    const int64_t n = outCount;
    for (int64_t o = 0; o < n; ++o) {
        const int64_t a = o * s / n;
        Tap tap{static_cast<int>(a), 256};
        // The last source pixel has no right neighbour, so it is not mixed and source + 1 stays in
        // range.
        if (a < s - 1 && (o + 1) * s > (a + 1) * n) {
            // The output pixel runs past the end of source pixel a: mix by coverage.
            const int64_t weight = (((a + 1) * n - o * s) * 256 + s / 2) / s;
            if (weight <= 0) {
                tap = {static_cast<int>(a + 1), 256};
            } else if (weight < 256) {
                tap.weight = static_cast<uint32_t>(weight);
            }
        }
        taps[o] = tap;
        const int out = static_cast<int>(o);
        auto mark = [&](int source) {
            reach[source].first = std::min(reach[source].first, out);
            reach[source].last = std::max(reach[source].last, out);
        };
        mark(tap.source);
        if (tap.weight < 256) {
            mark(tap.source + 1);
        }
    }
    // In a window the desktop made smaller than the picture some source pixels fall between
    // output pixels and reach none: they take their left neighbour's reach, so that a change
    // there still maps to output pixels in order and never outside them.
    for (int64_t source = 0; source < s; ++source) {
        if (reach[source].last < 0) {
            reach[source] = source == 0 ? Reach{0, 0} : reach[source - 1];
        }
    }
}

void SharpScaler::configure(int sourceWidth, int sourceHeight, int outWidth, int outHeight)
{
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    buildTaps(sourceWidth, outWidth, columnTaps_, columnReach_);
    buildTaps(sourceHeight, outHeight, rowTaps_, rowReach_);
    // The cache starts as zeros, so the first scale() after this must be given each row in full.
    rowCache_.assign(static_cast<size_t>(sourceHeight) * outWidth, 0);
}

bool SharpScaler::configuredFor(int sourceWidth, int sourceHeight, int outWidth, int outHeight) const
{
    return sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && outWidth == outWidth_ &&
           outHeight == outHeight_;
}

void SharpScaler::scaleRow(const uint32_t* sourceRow, uint32_t* cacheRow, int firstOut, int lastOut) const
{
    for (int o = firstOut; o <= lastOut; ++o) {
        const Tap tap = columnTaps_[o];
        const uint32_t pixel = sourceRow[tap.source];
        cacheRow[o] = tap.weight == 256 ? pixel : mixPixels(pixel, sourceRow[tap.source + 1], tap.weight);
    }
}

void SharpScaler::scale(const uint32_t* source, const std::vector<RowSpan>& changes, uint32_t* out, int outPitch,
                        std::vector<Rect>& changed)
{
    const auto cacheRow = [&](int row) { return rowCache_.data() + static_cast<size_t>(row) * outWidth_; };
    // The changed rows enter the cache before an output row is drawn: a seam row reads two cached
    // rows, and the lower one may come later in the list.
    for (const RowSpan& change : changes) {
        scaleRow(source + static_cast<size_t>(change.row) * sourceWidth_, cacheRow(change.row),
                 columnReach_[change.first].first, columnReach_[change.last].last);
    }

    Rect band;
    // Neither -2 nor -1 is a row, so the first change opens a band.
    int bandSourceRow = -2;
    for (const RowSpan& change : changes) {
        const int firstOut = columnReach_[change.first].first;
        const int lastOut = columnReach_[change.last].last;
        const int columns = lastOut - firstOut + 1;
        const Reach rows = rowReach_[change.row];
        for (int r = rows.first; r <= rows.last; ++r) {
            const Tap tap = rowTaps_[r];
            uint32_t* line = out + static_cast<size_t>(r) * outPitch + firstOut;
            const uint32_t* upper = cacheRow(tap.source) + firstOut;
            if (tap.weight == 256) {
                std::memcpy(line, upper, static_cast<size_t>(columns) * sizeof(uint32_t));
                continue;
            }
            const uint32_t* lower = cacheRow(tap.source + 1) + firstOut;
            int i = 0;
            for (; i + 1 < columns; i += 2) {
                uint64_t upperPair = 0;
                uint64_t lowerPair = 0;
                std::memcpy(&upperPair, upper + i, sizeof upperPair);
                std::memcpy(&lowerPair, lower + i, sizeof lowerPair);
                const uint64_t mixed = mixPixelPairs(upperPair, lowerPair, tap.weight);
                std::memcpy(line + i, &mixed, sizeof mixed);
            }
            if (i < columns) line[i] = mixPixels(upper[i], lower[i], tap.weight);
        }

        if (change.row == bandSourceRow || change.row == bandSourceRow + 1) {
            // The right edge is taken before band.x moves. Columns 10 to 19 and then 40 to 49 make
            // one band at x 10, 40 wide, the gap included.
            const int right = std::max(band.x + band.width, lastOut + 1);
            band.x = std::min(band.x, firstOut);
            band.width = right - band.x;
            band.height = rows.last + 1 - band.y;
        } else {
            if (bandSourceRow >= 0) {
                changed.push_back(band);
            }
            band = Rect{firstOut, rows.first, columns, rows.last - rows.first + 1};
        }
        bandSourceRow = change.row;
    }
    if (bandSourceRow >= 0) {
        changed.push_back(band);
    }
}

}  // namespace host::sdl
