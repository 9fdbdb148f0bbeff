/*
 * Compares a picture row by row with a stored copy of the last one shown. find() leaves that copy
 * alone, so until shown() replaces it the same differences are reported again. The returned list
 * is a member that the next find() overwrites.
 */
#include "host/common/picture_changes.h"

#include <cstring>

namespace host {

const std::vector<RowSpan>& PictureChanges::find(const pc::Picture& picture, bool whole)
{
    changes_.clear();
    const int width = picture.width;
    whole = whole || width != width_ || picture.height != height_;
    for (int row = 0; row < picture.height; ++row) {
        if (whole) {
            changes_.push_back({row, 0, width - 1});
            continue;
        }
        const uint8_t* now = picture.pixels.data() + static_cast<size_t>(row) * width;
        const uint8_t* before = shownPixels_.data() + static_cast<size_t>(row) * width;
        if (std::memcmp(now, before, static_cast<size_t>(width)) == 0) {
            continue;
        }
        // The memcmp has proved that the row differs somewhere, so both scans stop inside it
        // without a bounds check.
        int first = 0;
        while (now[first] == before[first]) {
            ++first;
        }
        int last = width - 1;
        while (now[last] == before[last]) {
            --last;
        }
        changes_.push_back({row, first, last});
    }
    return changes_;
}

void PictureChanges::shown(const pc::Picture& picture)
{
    shownPixels_ = picture.pixels;
    width_ = picture.width;
    height_ = picture.height;
}

}  // namespace host
