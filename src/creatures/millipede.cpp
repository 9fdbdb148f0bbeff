// The segment record, the wave's set-up, a segment's frame and its dump. The head's choice
// of the next move lives in millipede_head.cpp.
#include "creatures/millipede.h"

#include <cstring>

#include "creatures/millipede_images.h"
#include "creatures/millipede_neighbourhood.h"
#include "display/sprite.h"
#include "pc/dos.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

uint8_t segmentOccupancy[kGridColumns * kGridRows];

namespace {

constexpr uint16_t kHitPoints = 200;
constexpr unsigned kHitToneHz = 30;
constexpr uint16_t kHitToneFrames = 5;

uint8_t& occupancyCell(int column, int row) { return segmentOccupancy[column * kGridRows + row]; }

// Outside the grid nothing is marked; the free tests never let such a cell decide.
uint8_t markAt(int column, int row)
{
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) {
        return 0;
    }
    return occupancyCell(column, row);
}

// The image for a step of `movement`; the turning drops and climbs change image halfway.
const SegmentImage& imageFor(uint8_t movement, int8_t stepsLeft)
{
    const bool firstHalf = stepsLeft > 4;
    switch (movement) {
    case kMoveLeft:
    case kEntering: return SegmentImages[kFacingLeft];
    case kMoveRight: return SegmentImages[kFacingRight];
    case kDropTurningRight: return SegmentImages[firstHalf ? kFacingDownLeft : kFacingDownRight];
    case kDropTurningLeft: return SegmentImages[firstHalf ? kFacingDownRight : kFacingDownLeft];
    case kClimbTurningRight: return SegmentImages[firstHalf ? kFacingUpLeft : kFacingUpRight];
    case kClimbTurningLeft: return SegmentImages[firstHalf ? kFacingUpRight : kFacingUpLeft];
    case kDownLeft: return SegmentImages[kFacingDownLeft];
    case kDownRight: return SegmentImages[kFacingDownRight];
    case kUpRight: return SegmentImages[kFacingUpRight];
    default:  // kUpLeft
        return SegmentImages[kFacingUpLeft];
    }
}

// The one-pixel strips of the old box that the next image will not cover.
void restoreRowStrip(int x, int row) { restoreBox(x, row, kSegmentSize, 1, kClipRows); }
void restoreColumnStrip(int column, int y) { restoreBox(column, y, 1, kSegmentSize, kClipRows); }

}  // namespace

MillipedeSegment::MillipedeSegment()
    : x(0),
      y(0),
      stepsLeft(kStepsPerCell),
      climbing(0),
      alive(1),
      state(kEntering),
      nextState(kEntering),
      leader(nullptr)
{
    reseedRandom();
}

SegmentNeighbourhood MillipedeSegment::lookAroundAndLeaveCell()
{
    SegmentNeighbourhood around{};
    around.column = x >> 3;
    around.row = y >> 3;
    around.markedLeft = markAt(around.column - 1, around.row);
    around.markedRight = markAt(around.column + 1, around.row);
    around.markedAbove = markAt(around.column, around.row - 1);
    around.markedBelow = markAt(around.column, around.row + 1);
    if (y > 7) {
        occupancyCell(around.column, around.row) = 0;
    }
    return around;
}

void MillipedeSegment::update()
{
    // A head at a cell boundary decides and looks again from its new state; a decision
    // after a drop or climb only picks the sideways direction, so at most two are made.
    for (;;) {
        const SegmentNeighbourhood around = lookAroundAndLeaveCell();
        if (alive == 0) {
            return;
        }
        if (leader->alive != 0 || stepsLeft != 0) {
            break;
        }
        decideAsHead(around);
    }

    if (stepsLeft == 0) {
        state = nextState;
        nextState = leader->state;
        stepsLeft = kStepsPerCell;
    }
    stepAndDraw(state);
    --stepsLeft;
    testCollisions();
}

void MillipedeSegment::stepAndDraw(uint8_t movement)
{
    const SegmentImage& image = imageFor(movement, stepsLeft);
    switch (movement) {
    case kMoveLeft:
        restoreColumnStrip(x + 7, y);
        --x;
        break;
    case kMoveRight:
        restoreColumnStrip(x, y);
        ++x;
        break;
    case kDropTurningRight:
    case kDropTurningLeft:
    case kEntering:
        restoreRowStrip(x, y);
        ++y;
        break;
    case kClimbTurningRight:
    case kClimbTurningLeft:
        restoreRowStrip(x, y + 7);
        --y;
        break;
    case kDownLeft:
        restoreRowStrip(x, y);
        restoreColumnStrip(x + 7, y);
        --x;
        ++y;
        break;
    case kDownRight:
        restoreRowStrip(x, y);
        restoreColumnStrip(x, y);
        ++x;
        ++y;
        break;
    case kUpRight:
        restoreRowStrip(x, y + 7);
        restoreColumnStrip(x, y);
        ++x;
        --y;
        break;
    case kUpLeft:
        restoreRowStrip(x, y + 7);
        restoreColumnStrip(x + 7, y);
        --x;
        --y;
        break;
    }
    if (y > 7) {
        occupancyCell(x >> 3, y >> 3) = 1;
    }
    drawImage(x, y, image.data(), kSegmentSize, kSegmentSize, kClipRows);
}

void MillipedeSegment::testCollisions()
{
    if (x <= world.shotX && world.shotX <= x + 7 && y <= world.shotY && world.shotY <= y + 7) {
        awardPoints(kHitPoints);
        world.shotActive = 0;
        alive = 0;
        --world.segmentsLeft;
        if (world.soundTimer == 0) {
            pc::sound(kHitToneHz);
            world.soundTimer = kHitToneFrames;
        }
        climbing = 0;
        restoreBox(x, y, kSegmentSize, kSegmentSize, kClipRows);
        // A segment shot under the status line leaves its mushroom in the first field row.
        const int16_t row = static_cast<int16_t>((y + 3) >> 3);
        mushroomField.appendFieldChange(static_cast<int16_t>((x + 3) >> 3), row == 0 ? int16_t{1} : row,
                                        kWholeMushroom);
        return;
    }
    if (world.shooterX - 7 < x && x < world.shooterX + 7 && world.shooterY - 7 < y && y < world.shooterY + 7) {
        world.shooterHit = 1;
    }
}

void resetMillipede()
{
    const int count = settings.numSegments;
    for (int i = 1; i < count; ++i) {
        MillipedeSegment& segment = millipedeSegments[i];
        segment.alive = 1;
        segment.stepsLeft = kStepsPerCell;
        segment.nextState = kEntering;
        segment.state = kEntering;
        segment.climbing = 1;
        segment.y = 0;
    }
    millipedeSegments[0].alive = 0;

    MillipedeSegment& head = millipedeSegments[1];
    head.state = static_cast<uint8_t>(random(2) + kDropTurningRight);
    head.x = static_cast<int16_t>(8 * (random(38) + 1));

    millipedeSegments[0].leader = &millipedeSegments[0];
    for (int i = 0; i + 1 < count; ++i) {
        millipedeSegments[i + 1].leader = &millipedeSegments[i];
    }

    // The followers wait in a column above the screen, one cell apart.
    for (int i = 2; i < count; ++i) {
        millipedeSegments[i].y = static_cast<int16_t>(millipedeSegments[i - 1].y - 8);
        millipedeSegments[i].x = head.x;
    }
    if (count > 2) {
        millipedeSegments[2].nextState = head.state;
    }

    // A wave of no segments must not complete the level by itself.
    world.segmentsLeft = static_cast<int16_t>(count == 1 ? 1 : count - 1);
    std::memset(segmentOccupancy, 0, sizeof segmentOccupancy);
}

}  // namespace tangleroo
