// The millipede: a chain of segments that winds down through the mushroom field one cell at
// a time. Only a head (a segment whose leader is dead) chooses where to go; every other
// segment repeats, one cell later, the move its leader made from the follower's cell.
#pragma once

#include <cstdint>

#include "field/mushroom_field.h"

namespace tangleroo {

struct SegmentNeighbourhood;

// Movements, each eight one-pixel steps.
enum SegmentState : uint8_t {
    kMoveLeft = 1,
    kMoveRight = 2,
    kDropTurningRight = 3,   // down a row, from moving left to moving right
    kDropTurningLeft = 4,    // down a row, from moving right to moving left
    kClimbTurningRight = 5,  // up a row, from moving left to moving right
    kClimbTurningLeft = 6,   // up a row, from moving right to moving left
    kDownLeft = 7,
    kDownRight = 8,
    kEntering = 9,  // straight down from above the screen
    kUpRight = 10,
    kUpLeft = 11,
};

class MillipedeSegment {
public:
    MillipedeSegment();
    void update();

    int16_t x;         // left edge of the image, 0..312
    int16_t y;         // top edge, up to 192; negative while waiting above the screen
    int8_t stepsLeft;  // pixels left in the current one-cell move
    uint8_t climbing;  // 1: a blocked head tries up before down
    uint8_t alive;
    uint8_t state;      // a SegmentState
    uint8_t nextState;  // what a follower takes at its next cell boundary
    MillipedeSegment* leader;

private:
    SegmentNeighbourhood lookAroundAndLeaveCell();
    void decideAsHead(const SegmentNeighbourhood& around);
    void decideMovingLeft(const SegmentNeighbourhood& around);
    void decideMovingRight(const SegmentNeighbourhood& around);
    void stepAndDraw(uint8_t movement);
    void testCollisions();
};

constexpr int kMillipedeSegmentsCapacity = 201;
extern MillipedeSegment millipedeSegments[kMillipedeSegmentsCapacity];

// Laid out like mushroomGrid: 1 where a segment holds the cell of its top-left pixel.
// Heads treat a marked cell as blocked, so they do not turn back into their own body.
extern uint8_t segmentOccupancy[kGridColumns * kGridRows];

// Starts a new wave of numSegments records (record 0 the sentinel that never lives).
void resetMillipede();

}  // namespace tangleroo
