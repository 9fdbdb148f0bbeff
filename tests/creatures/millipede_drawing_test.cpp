// One step of each movement on the screen: the strip it restores, the image it shows, the
// cell it marks, and the status line it leaves alone; and the six images themselves.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/millipede.h"
#include "creatures/millipede_fixture.h"
#include "creatures/millipede_images.h"
#include "display/screen.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

// Both markers lie outside the background's range of 1 to 199, so old pixels left behind (238) and
// pixels never written (221) cannot pass for restored ones.
constexpr uint8_t kOldImage = 0xEE;
constexpr uint8_t kUntouched = 0xDD;

struct StepCase {
    std::string name;
    uint8_t state;
    int8_t stepsLeft;
    int dx;
    int dy;
    SegmentFacing facing;
};

class MillipedeStep : public MillipedeFixture, public ::testing::WithParamInterface<StepCase> {
protected:
    // Yields 1 to 199. Each row of 320 pixels shifts the pattern by 121, so a pixel copied from
    // the row above or below is noticed.
    static uint8_t backgroundAt(int offset) { return static_cast<uint8_t>(1 + offset % 199); }
};

// Whatever the move, the old box ends up either under the new image or restored, and
// nothing around the two boxes is touched.
TEST_P(MillipedeStep, RestoresWhatTheNewImageDoesNotCoverAndDrawsTheImage)
{
    const StepCase& c = GetParam();
    constexpr int x0 = 96;
    constexpr int y0 = 96;
    for (int i = 0; i < kScreenBytes; ++i) {
        BackgroundBuffer[i] = backgroundAt(i);
        screen()[i] = kUntouched;
    }
    for (int y = y0; y < y0 + 8; ++y) {
        for (int x = x0; x < x0 + 8; ++x) screen()[y * kScreenWidth + x] = kOldImage;
    }
    // A follower in mid-move behind a live leader far away.
    makeChain(2);
    MillipedeSegment& leader = millipedeSegments[1];
    leader.x = 16;
    leader.y = 16;
    leader.state = kMoveRight;
    leader.stepsLeft = 4;
    MillipedeSegment& segment = millipedeSegments[2];
    segment.x = x0;
    segment.y = y0;
    segment.state = c.state;
    // A count above 0 keeps the segment on the state given here; at 0 it would take over its
    // leader's move instead.
    segment.stepsLeft = c.stepsLeft;

    segment.update();

    ASSERT_EQ(segment.x, x0 + c.dx);
    ASSERT_EQ(segment.y, y0 + c.dy);
    EXPECT_EQ(segment.stepsLeft, c.stepsLeft - 1);
    const SegmentImage& image = SegmentImages[c.facing];
    // Looks at 94 to 105 on both axes. A one-pixel step keeps the new box within 95 to 104, which
    // leaves a ring outside both boxes that must still hold kUntouched.
    for (int y = y0 - 2; y < y0 + 10; ++y) {
        for (int x = x0 - 2; x < x0 + 10; ++x) {
            const int offset = y * kScreenWidth + x;
            const int i = x - segment.x;
            const int j = y - segment.y;
            const bool inNewBox = i >= 0 && i < 8 && j >= 0 && j < 8;
            const bool inOldBox = x >= x0 && x < x0 + 8 && y >= y0 && y < y0 + 8;
            uint8_t expected = kUntouched;
            // The new box is asked first since the two overlap. After a step left it covers x 95
            // to 102 and the old one 96 to 103, so only column 103 falls to the restore branch.
            if (inNewBox) {
                const uint8_t pixel = image[j * 8 + i];
                // Image value 0 is transparent and must show the background, not the old image
                // that stood there before the step.
                expected = pixel != 0 ? pixel : backgroundAt(offset);
            } else if (inOldBox) {
                expected = backgroundAt(offset);
            }
            ASSERT_EQ(screen()[offset], expected) << "pixel " << x << "," << y;
        }
    }
    // The mark follows the position after the step: a move left from 96 to 95 marks column 95 >> 3
    // = 11, not 12.
    EXPECT_EQ(markAt(segment.x >> 3, segment.y >> 3), 1);
}

// Turning moves change image halfway: counts 8 to 5 before the step use the first facing, 4 to 1
// the second. The cases with 5 and 4 pin that switch, since an image chosen after the decrement
// would change one step early.
const StepCase kStepCases[] = {
    {"Left", kMoveLeft, 8, -1, 0, kFacingLeft},
    {"Right", kMoveRight, 3, 1, 0, kFacingRight},
    {"DropTurningRightFirstHalf", kDropTurningRight, 5, 0, 1, kFacingDownLeft},
    {"DropTurningRightSecondHalf", kDropTurningRight, 4, 0, 1, kFacingDownRight},
    {"DropTurningLeftFirstHalf", kDropTurningLeft, 8, 0, 1, kFacingDownRight},
    {"DropTurningLeftSecondHalf", kDropTurningLeft, 1, 0, 1, kFacingDownLeft},
    {"ClimbTurningRightFirstHalf", kClimbTurningRight, 5, 0, -1, kFacingUpLeft},
    {"ClimbTurningRightSecondHalf", kClimbTurningRight, 4, 0, -1, kFacingUpRight},
    {"ClimbTurningLeftFirstHalf", kClimbTurningLeft, 6, 0, -1, kFacingUpRight},
    {"ClimbTurningLeftSecondHalf", kClimbTurningLeft, 2, 0, -1, kFacingUpLeft},
    {"DownLeft", kDownLeft, 7, -1, 1, kFacingDownLeft},
    {"DownRight", kDownRight, 2, 1, 1, kFacingDownRight},
    {"Entering", kEntering, 6, 0, 1, kFacingLeft},
    {"UpRight", kUpRight, 8, 1, -1, kFacingUpRight},
    {"UpLeft", kUpLeft, 1, -1, -1, kFacingUpLeft},
};

INSTANTIATE_TEST_SUITE_P(EveryMove, MillipedeStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return info.param.name; });

using MillipedeDrawing = MillipedeFixture;

TEST_F(MillipedeDrawing, SegmentComingOutFromUnderTheStatusLineLeavesItAlone)
{
    for (int i = 0; i < kScreenBytes; ++i) {
        BackgroundBuffer[i] = static_cast<uint8_t>(1 + i % 199);
        screen()[i] = kUntouched;
    }
    makeChain(2);
    MillipedeSegment& segment = millipedeSegments[2];
    segment.x = 200;
    segment.y = 4;
    segment.state = kEntering;
    segment.stepsLeft = 4;
    segment.update();
    ASSERT_EQ(segment.y, 5);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(screen()[y * kScreenWidth + x], kUntouched) << x << "," << y;
        }
    }
    const SegmentImage& image = SegmentImages[kFacingLeft];
    for (int y = 8; y <= 12; ++y) {
        for (int i = 0; i < 8; ++i) {
            const int offset = y * kScreenWidth + 200 + i;
            // The image's top lies at y 5, so the first visible line, y 8, shows image row 3 and y
            // 12 shows row 7. The upper three rows are cut off, not moved down.
            const uint8_t pixel = image[(y - 5) * 8 + i];
            EXPECT_EQ(screen()[offset], pixel != 0 ? pixel : BackgroundBuffer[offset]);
        }
    }
    // Still under the status line: it marks no cell.
    EXPECT_EQ(markAt(25, 0), 0);
}

TEST_F(MillipedeDrawing, SegmentMarksTheCellOfItsTopLeftPixelOnceBelowRowSeven)
{
    makeChain(2);
    MillipedeSegment& segment = millipedeSegments[2];
    segment.x = 96;
    segment.y = 7;
    segment.state = kEntering;
    segment.stepsLeft = 1;
    segment.update();
    EXPECT_EQ(markAt(12, 1), 1);

    // The next update leaves the cell before it steps, and marks the cell it is in then.
    segment.state = kDownLeft;
    // The first update used up the move, so state and count are set by hand to begin a diagonal
    // without asking the leader. It leads from (96, 8) to (95, 9), that is from column 12 to 11
    // within row 1.
    segment.stepsLeft = 8;
    segment.update();
    EXPECT_EQ(segment.x, 95);
    EXPECT_EQ(markAt(12, 1), 0);
    EXPECT_EQ(markAt(11, 1), 1);
}

TEST(MillipedeImages, AreOneCreatureSeenSixWays)
{
    const SegmentImage& right = SegmentImages[kFacingRight];
    const SegmentImage& downLeft = SegmentImages[kFacingDownLeft];
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Where the pixel lands after a left-right mirror, a top-bottom mirror, and both
            // together, which is a half turn. For row 0, column 1 the indices are 6, 57 and 62.
            const int mirrored = row * 8 + 7 - column;
            const int flipped = (7 - row) * 8 + column;
            const int turned = (7 - row) * 8 + 7 - column;
            const int here = row * 8 + column;
            EXPECT_EQ(SegmentImages[kFacingLeft][here], right[mirrored]);
            EXPECT_EQ(SegmentImages[kFacingDownRight][here], downLeft[mirrored]);
            EXPECT_EQ(SegmentImages[kFacingUpLeft][here], downLeft[flipped]);
            EXPECT_EQ(SegmentImages[kFacingUpRight][here], downLeft[turned]);
        }
    }
    // The diagonal body keeps to the body, leg and face colours.
    std::set<int> outside;
    // One diagonal is enough here: the mirror checks above give the other three the same set of
    // values.
    for (const uint8_t pixel : downLeft) {
        const bool allowed =
            pixel == 0 || (pixel >= 12 && pixel <= 26) || pixel == 43 || (pixel >= 135 && pixel <= 144);
        if (!allowed) outside.insert(pixel);
    }
    EXPECT_TRUE(outside.empty());
}

}  // namespace
}  // namespace tangleroo::testing
