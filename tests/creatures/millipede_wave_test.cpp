// A new wave: the table after resetMillipede, its first nine frames and its dump.
#include <gtest/gtest.h>

#include <string>

#include "creatures/millipede.h"
#include "creatures/millipede_fixture.h"
#include "dump/creature_dump.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

using MillipedeWave = MillipedeFixture;

// Ten segments: records 1..10 behind the sentinel.
constexpr int16_t kTenSegments = 11;

// The two marks and the altered record 11 are laid down first as evidence. The marks must be gone
// after the reset, while record 11 must keep its values, because numSegments counts from the
// sentinel and record 10 is the last to take part.
TEST_F(MillipedeWave, ResetLinesTheSegmentsUpAboveTheHeadsColumn)
{
    settings.numSegments = kTenSegments;
    markCell(5, 5);
    markCell(39, 24);
    MillipedeSegment& beyond = millipedeSegments[kTenSegments];
    beyond.x = 123;
    beyond.y = 45;
    beyond.alive = 0;
    beyond.state = kUpLeft;

    // The head's state is drawn first, then its column.
    int expectedState = 0;
    int expectedX = 0;
    // These draws must match those of resetMillipede in number, order and range, or the expected
    // values drift from the real ones. Columns run from 1 to 38, so x lies between 8 and 304.
    drawAheadThenRewind([&] {
        expectedState = random(2) + 3;
        expectedX = 8 * (random(38) + 1);
    });
    resetMillipede();

    const MillipedeSegment& sentinel = millipedeSegments[0];
    EXPECT_EQ(sentinel.alive, 0);
    // The sentinel is its own leader, so following leaders from any segment ends at record 0 and
    // meets no null pointer.
    EXPECT_EQ(sentinel.leader, &sentinel);

    const MillipedeSegment& head = millipedeSegments[1];
    EXPECT_EQ(head.state, expectedState);
    EXPECT_EQ(head.x, expectedX);
    EXPECT_EQ(head.y, 0);
    EXPECT_EQ(head.leader, &sentinel);

    for (int i = 1; i < kTenSegments; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const MillipedeSegment& segment = millipedeSegments[i];
        EXPECT_EQ(segment.alive, 1);
        EXPECT_EQ(segment.stepsLeft, 8);
        EXPECT_EQ(segment.climbing, 1);
        EXPECT_EQ(segment.x, expectedX);
        // Segments stack upwards 8 pixels apart: the head at 0, record 2 at -8, record 10 at -72.
        EXPECT_EQ(segment.y, -8 * (i - 1));
        EXPECT_EQ(segment.leader, &millipedeSegments[i - 1]);
        if (i >= 2) {
            EXPECT_EQ(segment.state, kEntering);
        }
        // Record 2 already holds the head's drop as its next state. The others, the head included,
        // hold kEntering.
        EXPECT_EQ(segment.nextState, i == 2 ? expectedState : kEntering);
    }
    EXPECT_EQ(world.segmentsLeft, 10);
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) ASSERT_EQ(markAt(column, row), 0);
    }

    // Records that do not take part are left as they were.
    EXPECT_EQ(beyond.x, 123);
    EXPECT_EQ(beyond.y, 45);
    EXPECT_EQ(beyond.alive, 0);
    EXPECT_EQ(beyond.state, kUpLeft);
}

TEST_F(MillipedeWave, HeadStartsInEveryColumnFromOneToThirtyEight)
{
    settings.numSegments = kTenSegments;
    bool seen[40] = {};
    // With 38 columns, 2000 waves make a missed column practically impossible. The range is
    // asserted before the column is used as an index into seen.
    for (int wave = 0; wave < 2000; ++wave) {
        resetMillipede();
        const int column = millipedeSegments[1].x / 8;
        ASSERT_EQ(millipedeSegments[1].x % 8, 0);
        ASSERT_GE(column, 1);
        ASSERT_LE(column, 38);
        seen[column] = true;
    }
    for (int column = 1; column <= 38; ++column) EXPECT_TRUE(seen[column]) << column;
}

// A numSegments of 1 leaves the sentinel alone. The count is then 1 rather than numSegments - 1 =
// 0, and with no live segment to shoot it stays there.
TEST_F(MillipedeWave, WaveOfNoSegmentsNeverEndsByItself)
{
    settings.numSegments = 1;
    resetMillipede();
    EXPECT_EQ(world.segmentsLeft, 1);
    EXPECT_EQ(millipedeSegments[0].alive, 0);
    millipedeFrames(20);
    EXPECT_EQ(world.segmentsLeft, 1);
}

// The expected offsets are measured from where the head stands after eight frames, so they
// describe the ninth frame's single step.
struct FirstDecisionCase {
    std::string name;
    uint8_t headState;  // as the reset drew it
    bool blockedAhead;  // a mushroom in row 1 where the head turns
    uint8_t expectedState;
    int expectedDx;
    int expectedDy;
    uint8_t expectedClimbing;
};

class MillipedeFirstDecision : public MillipedeFixture, public ::testing::WithParamInterface<FirstDecisionCase> {};

TEST_P(MillipedeFirstDecision, HeadDecidesInTheNinthFrame)
{
    const FirstDecisionCase& c = GetParam();
    settings.numSegments = kTenSegments;
    resetMillipede();
    MillipedeSegment& head = millipedeSegments[1];
    // The drawn state gives way to the case's own. Record 2 has to change with it, since its
    // nextState is a copy of the head's state that it takes over in the ninth frame.
    head.state = c.headState;
    millipedeSegments[2].nextState = c.headState;
    const int16_t x0 = head.x;
    const int column = x0 >> 3;
    // The head reaches y 8, which is row 1, before it decides. Its column is 1 to 38, so the
    // neighbour on either side is still on the grid.
    if (c.blockedAhead) putMushroom(c.headState == kDropTurningRight ? column + 1 : column - 1, 1);

    // Eight frames use up the eight steps of the reset without a new decision, which is why the
    // head's state is still the initial one and stepsLeft is 0.
    millipedeFrames(8);
    EXPECT_EQ(head.x, x0);
    EXPECT_EQ(head.y, 8);
    EXPECT_EQ(head.stepsLeft, 0);
    EXPECT_EQ(head.state, c.headState);
    EXPECT_EQ(millipedeSegments[2].y, 0);
    EXPECT_EQ(millipedeSegments[10].y, -64);
    // Only the head has come below the status line.
    for (int col = 0; col < kGridColumns; ++col) {
        for (int row = 0; row < kGridRows; ++row) {
            EXPECT_EQ(markAt(col, row), col == column && row == 1 ? 1 : 0);
        }
    }

    // The ninth frame decides and also takes the first step of the new state, so stepsLeft reads 7
    // and not 8.
    millipedeFrame();
    EXPECT_EQ(head.state, c.expectedState);
    EXPECT_EQ(head.climbing, c.expectedClimbing);
    EXPECT_EQ(head.x, x0 + c.expectedDx);
    EXPECT_EQ(head.y, 8 + c.expectedDy);
    EXPECT_EQ(head.stepsLeft, 7);

    // The first follower takes the head's drop and will repeat what the head does now.
    const MillipedeSegment& second = millipedeSegments[2];
    EXPECT_EQ(second.state, c.headState);
    EXPECT_EQ(second.nextState, c.expectedState);
    EXPECT_EQ(second.x, x0);
    EXPECT_EQ(second.y, 1);
    // States travel down the chain one record per decision: record 2 now performs the head's old
    // drop, and record 3 has it waiting in nextState.
    const MillipedeSegment& third = millipedeSegments[3];
    EXPECT_EQ(third.state, kEntering);
    EXPECT_EQ(third.nextState, c.headState);
    EXPECT_EQ(third.y, -7);
}

const FirstDecisionCase kFirstDecisionCases[] = {
    {"AfterDropTurningRightMovesRight", kDropTurningRight, false, kMoveRight, 1, 0, 1},
    {"AfterDropTurningLeftMovesLeft", kDropTurningLeft, false, kMoveLeft, -1, 0, 1},
    // Climbing, but not yet in the player area: it drops and turns back instead.
    {"BlockedOnTheRightDropsTurningLeft", kDropTurningRight, true, kDropTurningLeft, 0, 1, 0},
    {"BlockedOnTheLeftDropsTurningRight", kDropTurningLeft, true, kDropTurningRight, 0, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Wave, MillipedeFirstDecision, ::testing::ValuesIn(kFirstDecisionCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(MillipedeWave, LevelAdvanceWaveIsLongerAndStartsOverFromTheTop)
{
    settings.numSegments = kTenSegments;
    resetMillipede();
    millipedeFrames(40);
    // Records 11 to 20 had no part in the first wave, so the longer one must set them up from
    // scratch as well as rewind the ten that have already moved.
    settings.numSegments = 21;
    resetMillipede();
    EXPECT_EQ(world.segmentsLeft, 20);
    for (int i = 1; i < 21; ++i) {
        EXPECT_EQ(millipedeSegments[i].alive, 1);
        EXPECT_EQ(millipedeSegments[i].y, -8 * (i - 1));
        EXPECT_EQ(millipedeSegments[i].leader, &millipedeSegments[i - 1]);
    }
}

TEST_F(MillipedeWave, DumpShowsEachRecordThatTakesPartWithItsLeaderAsAnIndex)
{
    settings.numSegments = 3;
    resetMillipede();
    MillipedeSegment& head = millipedeSegments[1];
    // The drawn column and state are replaced in both records so that the expected text is fixed.
    head.x = 64;
    head.state = kDropTurningLeft;
    millipedeSegments[2].x = 64;
    millipedeSegments[2].nextState = kDropTurningLeft;
    // Three frames bring the head to y 3 and record 2 from -8 to -5, each with 5 steps left.
    millipedeFrames(3);

    JsonWriter json;
    json.beginObject();
    writeMillipedeSegmentsJson(json);
    json.endObject();

    EXPECT_EQ(json.text(),
              "{\"millipedeSegments\":["
              "{\"x\":0,\"y\":0,\"stepsLeft\":8,\"climbing\":0,\"alive\":0,\"state\":9,"
              "\"nextState\":9,\"leader\":0},"
              "{\"x\":64,\"y\":3,\"stepsLeft\":5,\"climbing\":1,\"alive\":1,\"state\":4,"
              "\"nextState\":9,\"leader\":0},"
              "{\"x\":64,\"y\":-5,\"stepsLeft\":5,\"climbing\":1,\"alive\":1,\"state\":9,"
              "\"nextState\":4,\"leader\":1}"
              "]}");
}

}  // namespace
}  // namespace tangleroo::testing
