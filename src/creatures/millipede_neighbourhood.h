// What a segment sees around its cell at the start of its update, and the constants that
// its frame and the head's decisions share.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int8_t kStepsPerCell = 8;

struct SegmentNeighbourhood {
    int column;  // the cell of the segment's top-left pixel
    int row;
    uint8_t markedLeft;
    uint8_t markedRight;
    uint8_t markedAbove;
    uint8_t markedBelow;
};

}  // namespace tangleroo
