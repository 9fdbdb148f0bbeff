// What changed of the PC's picture since the one shown before, so that a host converts,
// scales and sends to its display only that: the rows that differ, each with the span of
// columns that differs in it (every row whole after a change of size, or when asked).
#pragma once

#include <cstdint>
#include <vector>

#include "pc/screen_picture.h"

namespace host {

struct RowSpan {
    int row = 0;
    int first = 0;  // first changed column
    int last = 0;   // last changed column, inclusive
};

class PictureChanges {
public:
    // The rows of `picture` that differ from the last one shown; all of them when `whole`
    // (a new palette, a new target) or when the size changed.
    const std::vector<RowSpan>& find(const pc::Picture& picture, bool whole);
    // `picture` is the one shown from now on.
    void shown(const pc::Picture& picture);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> shownPixels_;
    std::vector<RowSpan> changes_;  // kept, so that a search allocates nothing
};

}  // namespace host
