// A head's choice of its next move at a cell boundary. Blocked, it drops a row and turns
// back; in the player area a climbing head climbs instead; with both ways shut it turns on
// the spot; on the bottom row it zigzags upward; otherwise it eats the cell in its way, or
// now and then escapes diagonally downward.
#include "creatures/millipede.h"

#include "creatures/millipede_neighbourhood.h"
#include "field/mushroom_field.h"
#include "world/playfield.h"
#include "world/random.h"

namespace tangleroo {

namespace {

constexpr int16_t kRightmostX = 312;
// random(1000) above this eats through; at or below it the head escapes diagonally.
constexpr int16_t kEscapeDraws = 10;

bool emptyAndUnmarked(int column, int row, uint8_t mark) { return gridCell(column, row) == kEmpty && mark == 0; }

bool leftFree(const MillipedeSegment& head, const SegmentNeighbourhood& around)
{
    return head.x > 7 && emptyAndUnmarked(around.column - 1, around.row, around.markedLeft);
}

bool rightFree(const MillipedeSegment& head, const SegmentNeighbourhood& around)
{
    return head.x < kRightmostX && emptyAndUnmarked(around.column + 1, around.row, around.markedRight);
}

// Only inside the player area may a head climb.
bool upFree(const MillipedeSegment& head, const SegmentNeighbourhood& around)
{
    return head.y > kPlayerAreaTop && emptyAndUnmarked(around.column, around.row - 1, around.markedAbove);
}

bool downFree(const MillipedeSegment& head, const SegmentNeighbourhood& around)
{
    return head.y < kPlayerAreaBottom && emptyAndUnmarked(around.column, around.row + 1, around.markedBelow);
}

}  // namespace

void MillipedeSegment::decideAsHead(const SegmentNeighbourhood& around)
{
    stepsLeft = kStepsPerCell;
    switch (state) {
    case kMoveLeft: decideMovingLeft(around); break;
    case kMoveRight: decideMovingRight(around); break;
    // After a drop or a climb the head chooses at once as if it had been moving sideways
    // in its new direction, so these leave no steps and let the update decide again.
    case kDropTurningRight:
    case kClimbTurningRight:
        state = kMoveRight;
        stepsLeft = 0;
        break;
    case kDropTurningLeft:
    case kClimbTurningLeft:
        state = kMoveLeft;
        stepsLeft = 0;
        break;
    // Zigzags keep their column pair: down to the bottom row, up to the top of the
    // player area, then back to sweeping sideways.
    case kDownLeft: state = y >= kPlayerAreaBottom ? kClimbTurningLeft : kDownRight; break;
    case kDownRight: state = y >= kPlayerAreaBottom ? kClimbTurningRight : kDownLeft; break;
    case kEntering:
        state = static_cast<uint8_t>(random(2) + kDropTurningRight);
        climbing = 0;
        break;
    case kUpRight: state = y > kPlayerAreaTop ? kUpLeft : kDropTurningRight; break;
    default:  // kUpLeft
        state = y > kPlayerAreaTop ? kUpRight : kDropTurningLeft;
        break;
    }
}

void MillipedeSegment::decideMovingLeft(const SegmentNeighbourhood& around)
{
    if (leftFree(*this, around)) {
        state = kMoveLeft;
        return;
    }
    if (climbing == 1) {
        if (upFree(*this, around)) {
            state = kClimbTurningRight;
        } else if (downFree(*this, around)) {
            state = kDropTurningRight;
            climbing = 0;
        } else if (rightFree(*this, around)) {
            state = kMoveRight;
        } else if (y > kPlayerAreaTop) {
            state = x >= kRightmostX ? kUpLeft : kUpRight;
            climbing = 0;
        } else {
            state = x >= kRightmostX ? kDownLeft : kDownRight;
        }
        return;
    }
    if (downFree(*this, around)) {
        state = kDropTurningRight;
    } else if (upFree(*this, around)) {
        state = kClimbTurningRight;
        climbing = 1;
    } else if (rightFree(*this, around)) {
        state = kMoveRight;
    } else if (y >= kPlayerAreaBottom) {
        state = x >= kRightmostX ? kUpLeft : kUpRight;
    } else if (random(1000) > kEscapeDraws) {
        // Whatever blocked the way, mushroom or mark, the cell is eaten empty.
        if (x > 7) {
            state = kMoveLeft;
            mushroomField.appendFieldChange(static_cast<int16_t>(around.column - 1), static_cast<int16_t>(around.row),
                                            kEmpty);
        } else {
            state = kMoveRight;
            mushroomField.appendFieldChange(static_cast<int16_t>(around.column + 1), static_cast<int16_t>(around.row),
                                            kEmpty);
        }
    } else {
        state = x >= kRightmostX ? kDownLeft : kDownRight;
        climbing = 1;
    }
}

void MillipedeSegment::decideMovingRight(const SegmentNeighbourhood& around)
{
    if (rightFree(*this, around)) {
        state = kMoveRight;
        return;
    }
    if (climbing == 1) {
        if (upFree(*this, around)) {
            state = kClimbTurningLeft;
        } else if (downFree(*this, around)) {
            state = kDropTurningLeft;
            climbing = 0;
        } else if (leftFree(*this, around)) {
            state = kMoveLeft;
        } else if (y > kPlayerAreaTop) {
            state = x > 7 ? kUpLeft : kUpRight;
            climbing = 0;
        } else {
            state = x > 7 ? kDownLeft : kDownRight;
        }
        return;
    }
    if (downFree(*this, around)) {
        state = kDropTurningLeft;
    } else if (upFree(*this, around)) {
        state = kClimbTurningLeft;
        climbing = 1;
    } else if (leftFree(*this, around)) {
        state = kMoveLeft;
    } else if (y >= kPlayerAreaBottom) {
        state = x > 7 ? kUpLeft : kUpRight;
    } else if (random(1000) > kEscapeDraws) {
        if (x < kRightmostX) {
            state = kMoveRight;
            mushroomField.appendFieldChange(static_cast<int16_t>(around.column + 1), static_cast<int16_t>(around.row),
                                            kEmpty);
        } else {
            state = kMoveLeft;
            mushroomField.appendFieldChange(static_cast<int16_t>(around.column - 1), static_cast<int16_t>(around.row),
                                            kEmpty);
        }
    } else {
        state = x > 7 ? kDownLeft : kDownRight;
        climbing = 1;
    }
}

}  // namespace tangleroo
