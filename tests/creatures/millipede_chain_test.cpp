// Followers repeating their leader's moves one cell behind, and what a hit does to a chain.
#include <gtest/gtest.h>

#include <vector>

#include "creatures/millipede.h"
#include "creatures/millipede_fixture.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

using MillipedeChain = MillipedeFixture;

// A chain of `count` segments moving left along cell row `row`, head in front at `headX`.
void lineUpMovingLeft(int count, int16_t headX, int16_t y)
{
    for (int i = 1; i <= count; ++i) {
        MillipedeSegment& segment = millipedeSegments[i];
        segment.x = static_cast<int16_t>(headX + 8 * (i - 1));
        segment.y = y;
        segment.state = kMoveLeft;
        segment.nextState = kMoveLeft;
        segment.stepsLeft = 0;
        segment.climbing = 1;
    }
}

class MillipedeDropAndTurn : public MillipedeFixture, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(MillipedeDropAndTurn, HeadDropsAndTurnsAtMushroomAndFollowerDoesTheSameOneCellLater)
{
    makeChain(2);
    lineUpMovingLeft(2, 80, 40);
    millipedeSegments[1].climbing = GetParam();
    millipedeSegments[2].climbing = GetParam();
    putMushroom(9, 5);
    const MillipedeSegment& head = millipedeSegments[1];
    const MillipedeSegment& follower = millipedeSegments[2];

    millipedeFrames(8);
    EXPECT_EQ(head.state, kDropTurningRight);
    EXPECT_EQ(head.climbing, 0);
    EXPECT_EQ(head.x, 80);
    EXPECT_EQ(head.y, 48);
    EXPECT_EQ(follower.state, kMoveLeft);
    EXPECT_EQ(follower.x, 80);
    EXPECT_EQ(follower.y, 40);

    millipedeFrames(8);
    EXPECT_EQ(head.state, kMoveRight);
    EXPECT_EQ(head.x, 88);
    EXPECT_EQ(head.y, 48);
    EXPECT_EQ(follower.state, kDropTurningRight);
    EXPECT_EQ(follower.x, 80);
    EXPECT_EQ(follower.y, 48);

    millipedeFrames(8);
    EXPECT_EQ(head.x, 96);
    EXPECT_EQ(follower.state, kMoveRight);
    EXPECT_EQ(follower.x, 88);
    EXPECT_EQ(follower.y, 48);
}

INSTANTIATE_TEST_SUITE_P(WhateverItsClimbing, MillipedeDropAndTurn, ::testing::Values(0, 1));

TEST_F(MillipedeChain, FollowersReachTheirCellBoundariesInTheSameFrameAsTheHead)
{
    makeChain(6);
    lineUpMovingLeft(6, 200, 64);
    putMushroom(20, 8);
    putMushroom(23, 9);
    for (int frame = 1; frame <= 160; ++frame) {
        millipedeFrame();
        for (int i = 1; i <= 6; ++i) {
            const MillipedeSegment& segment = millipedeSegments[i];
            ASSERT_EQ(segment.stepsLeft, (8 - frame % 8) % 8) << "record " << i;
            if (segment.stepsLeft == 0) {
                ASSERT_EQ(segment.x % 8, 0);
                ASSERT_EQ(segment.y % 8, 0);
            }
        }
    }
}

TEST_F(MillipedeChain, HitNearTheTopLeavesMushroomInRowOneAndTheNextSegmentLeadsOn)
{
    settings.numSegments = 11;
    resetMillipede();
    MillipedeSegment& head = millipedeSegments[1];
    head.x = 120;
    head.state = kDropTurningRight;
    for (int i = 2; i < 11; ++i) millipedeSegments[i].x = 120;
    millipedeSegments[2].nextState = kDropTurningRight;
    world.score = 65500;
    world.bonusPoints = 100;
    millipedeFrames(2);

    // The head reaches y = 3 in the next update; the shot waits inside that box.
    world.shotX = 125;
    world.shotY = 9;
    world.shotActive = 1;
    millipedeFrame();

    EXPECT_EQ(head.alive, 0);
    EXPECT_EQ(head.y, 3);
    EXPECT_EQ(head.climbing, 0);
    EXPECT_EQ(world.shotActive, 0);
    EXPECT_EQ(world.score, 65700u);
    EXPECT_EQ(world.bonusPoints, 300);
    EXPECT_EQ(world.segmentsLeft, 9);
    const std::vector<FieldChange> changes = queuedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].column, 15);
    EXPECT_EQ(changes[0].row, 1);
    EXPECT_EQ(changes[0].kind, kWholeMushroom);

    // The next segment finishes its move, then decides for itself: a follower would take
    // the entering move again; a head leaving the waiting column chooses a drop and stops
    // climbing.
    world.shotX = 500;
    const MillipedeSegment& second = millipedeSegments[2];
    millipedeFrames(5);
    EXPECT_EQ(second.y, 0);
    EXPECT_EQ(second.state, kEntering);
    EXPECT_EQ(second.climbing, 1);
    millipedeFrame();
    EXPECT_TRUE(second.state == kDropTurningRight || second.state == kDropTurningLeft);
    EXPECT_EQ(second.climbing, 0);
    EXPECT_EQ(second.y, 1);
    EXPECT_EQ(millipedeSegments[3].nextState, second.state);
}

TEST_F(MillipedeChain, HitInTheMiddleSplitsTheMillipedeIntoTwo)
{
    makeChain(6);
    lineUpMovingLeft(6, 80, 40);
    const int16_t segmentsBefore = world.segmentsLeft;
    millipedeFrames(4);

    // Record 3 moves from 92 to 91 in the next update; records 1 and 2 lie left of the shot.
    world.shotX = 93;
    world.shotY = 42;
    millipedeFrame();
    world.shotX = 500;
    ASSERT_EQ(millipedeSegments[3].alive, 0);
    EXPECT_EQ(millipedeSegments[2].alive, 1);
    EXPECT_EQ(millipedeSegments[4].alive, 1);
    EXPECT_EQ(world.segmentsLeft, segmentsBefore - 1);
    const std::vector<FieldChange> changes = queuedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].column, 11);
    EXPECT_EQ(changes[0].row, 5);

    // Record 4 reaches cell 12 with the new mushroom on its left: as a head it drops and
    // turns, while the front part goes on to the left.
    millipedeFrames(3 + 8);
    const MillipedeSegment& newHead = millipedeSegments[4];
    EXPECT_EQ(newHead.state, kDropTurningRight);
    EXPECT_EQ(newHead.x, 96);
    EXPECT_EQ(newHead.y, 48);
    EXPECT_EQ(millipedeSegments[1].x, 64);
    EXPECT_EQ(millipedeSegments[1].y, 40);
    EXPECT_EQ(millipedeSegments[1].state, kMoveLeft);
    EXPECT_EQ(millipedeSegments[5].x, 96);
    EXPECT_EQ(millipedeSegments[5].y, 40);

    millipedeFrames(8);
    EXPECT_EQ(newHead.state, kMoveRight);
    EXPECT_EQ(newHead.x, 104);
    EXPECT_EQ(millipedeSegments[5].state, kDropTurningRight);
    EXPECT_EQ(millipedeSegments[5].x, 96);
    EXPECT_EQ(millipedeSegments[5].y, 48);
    EXPECT_EQ(millipedeSegments[6].x, 96);
    EXPECT_EQ(millipedeSegments[6].y, 40);
    EXPECT_EQ(millipedeSegments[1].x, 56);
}

TEST_F(MillipedeChain, DeadSegmentGoesOnClearingTheCellWhereItDied)
{
    makeChain(1);
    MillipedeSegment& segment = millipedeSegments[1];
    segment.x = 40;
    segment.y = 100;
    segment.alive = 0;
    markCell(5, 12);
    millipedeFrame();
    EXPECT_EQ(markAt(5, 12), 0);
    EXPECT_EQ(segment.x, 40);
    EXPECT_EQ(segment.y, 100);
}

TEST_F(MillipedeChain, HeadDoesNotTurnBackIntoItsOwnBody)
{
    // Moving right into a dead end in the open field with its follower right behind.
    makeChain(2);
    MillipedeSegment& head = millipedeSegments[1];
    MillipedeSegment& follower = millipedeSegments[2];
    head.x = 87;
    head.y = 40;
    head.state = kMoveRight;
    head.stepsLeft = 1;
    head.climbing = 0;
    follower.x = 79;
    follower.y = 40;
    follower.state = kMoveRight;
    follower.nextState = kMoveRight;
    follower.stepsLeft = 1;
    putMushroom(12, 5);
    putMushroom(11, 6);
    millipedeFrame();  // both arrive: head at 88 in cell 11, follower marks cell 10
    ASSERT_EQ(head.x, 88);
    ASSERT_EQ(markAt(10, 5), 1);
    forceNextEscapeDraw(false);

    millipedeFrame();

    EXPECT_EQ(head.state, kMoveRight);
    const std::vector<FieldChange> changes = queuedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].column, 12);
    EXPECT_EQ(changes[0].row, 5);
    EXPECT_EQ(changes[0].kind, kEmpty);
}

}  // namespace
}  // namespace tangleroo::testing
