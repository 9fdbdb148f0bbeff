// A segment against the shot (inclusive box, 200 points, the 30 Hz tone, a mushroom left
// behind) and against the shooter (strict box).
#include <gtest/gtest.h>

#include <vector>

#include "creatures/millipede.h"
#include "creatures/millipede_fixture.h"
#include "display/screen.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

// The segment moves before it is tested, so both boxes are measured from where the step ends,
// (100, 150), and not from its start at x 99. A shot at x 99 misses and one at x 107 hits.
class MillipedeCollision : public MillipedeFixture {
protected:
    // A segment that arrives at (100, 150) in its next update.
    MillipedeSegment& arrivingAt100x150()
    {
        MillipedeSegment& segment = placeHead(99, 150, kMoveRight, 1);
        // placeHead leaves stepsLeft at 0, where a head chooses a new move. With 1 left, the
        // update only finishes the move to the right and adds one pixel to x.
        segment.stepsLeft = 1;
        return segment;
    }
};

struct ShotCase {
    int16_t shotX;
    int16_t shotY;
    bool hit;
};

class MillipedeShotBox : public MillipedeCollision, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(MillipedeShotBox, HitsOnlyInsideTheBoxEdgesIncluded)
{
    const ShotCase& c = GetParam();
    MillipedeSegment& segment = arrivingAt100x150();
    world.shotX = c.shotX;
    world.shotY = c.shotY;
    world.shotActive = 1;
    // Replaces the count of 1 that makeChain stored, so a hit shows as a step from 5 to 4. It has
    // to follow arrivingAt100x150, which writes the count again.
    world.segmentsLeft = 5;

    segment.update();

    EXPECT_EQ(segment.alive, c.hit ? 0 : 1);
    EXPECT_EQ(world.shotActive, c.hit ? 0 : 1);
    EXPECT_EQ(world.score, c.hit ? 200u : 0u);
    EXPECT_EQ(world.segmentsLeft, c.hit ? 4 : 5);
}

INSTANTIATE_TEST_SUITE_P(Edges, MillipedeShotBox,
                         ::testing::Values(ShotCase{100, 150, true}, ShotCase{107, 157, true}, ShotCase{103, 154, true},
                                           ShotCase{99, 150, false}, ShotCase{108, 150, false},
                                           ShotCase{100, 149, false}, ShotCase{100, 158, false},
                                           // The resting shot lies right of every box.
                                           ShotCase{500, 150, false}));

// Position alone decides: (104, 152) kills with shotActive at 0. A shot at rest must therefore be
// parked outside the segments' boxes, as the x 500 case above does.
TEST_F(MillipedeCollision, HitDoesNotLookAtWhetherTheShotIsInFlight)
{
    MillipedeSegment& segment = arrivingAt100x150();
    world.shotX = 104;
    world.shotY = 152;
    world.shotActive = 0;
    segment.update();
    EXPECT_EQ(segment.alive, 0);
}

TEST_F(MillipedeCollision, ShotSegmentBecomesWholeMushroomInItsCell)
{
    // Mid-move at (100, 150): the cell under pixel (103, 153).
    MillipedeSegment& segment = arrivingAt100x150();
    world.shotX = 100;
    world.shotY = 150;
    segment.update();
    const std::vector<FieldChange> changes = queuedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].column, 12);
    // The offset of three pixels matters here: 150 / 8 would give row 18, but 153 / 8 gives row
    // 19. The column is 12 either way.
    EXPECT_EQ(changes[0].row, 19);
    EXPECT_EQ(changes[0].kind, kWholeMushroom);
    EXPECT_EQ(segment.climbing, 0);
}

TEST_F(MillipedeCollision, HitRestoresTheBoxBelowTheStatusLineOnly)
{
    for (int i = 0; i < kScreenBytes; ++i) {
        // In rows 8 to 10 at x 40 to 47, compared with the background below, this gives 90 to 97,
        // 159 to 166 and 228 to 235. None equals 0xEE (238), so a pixel left unrestored cannot
        // pass by chance.
        BackgroundBuffer[i] = static_cast<uint8_t>(i % 251);
        screen()[i] = 0xEE;
    }
    MillipedeSegment& segment = placeHead(40, 2, kDropTurningLeft, 1);
    // The drop goes on from y 2 to y 3, so the box spans rows 3 to 10 and straddles the status
    // line's lower edge at row 8.
    segment.stepsLeft = 7;
    world.shotX = 44;
    world.shotY = 9;
    segment.update();
    ASSERT_EQ(segment.alive, 0);
    ASSERT_EQ(segment.y, 3);
    for (int y = 3; y <= 10; ++y) {
        for (int x = 40; x <= 47; ++x) {
            const int offset = y * kScreenWidth + x;
            if (y < 8) {
                EXPECT_EQ(screen()[offset], 0xEE) << x << "," << y;
            } else {
                EXPECT_EQ(screen()[offset], BackgroundBuffer[offset]) << x << "," << y;
            }
        }
    }
}

TEST_F(MillipedeCollision, HitStartsThirtyHertzToneOnlyWhenNoToneIsCountingDown)
{
    MillipedeSegment& first = arrivingAt100x150();
    world.shotX = 100;
    world.shotY = 150;
    settings.soundEffects = 0;  // the tone does not ask
    first.update();
    EXPECT_EQ(speakerHz(), 30u);
    EXPECT_EQ(world.soundTimer, 5);

    // Both references name record 1, so the first hit has to be checked before this reset.
    // startTone comes afterwards because clearScene silences the speaker.
    clearScene();
    startTone(300, 3);
    MillipedeSegment& second = arrivingAt100x150();
    world.shotX = 100;
    world.shotY = 150;
    second.update();
    EXPECT_EQ(second.alive, 0);
    EXPECT_EQ(speakerHz(), 300u);
    EXPECT_EQ(world.soundTimer, 3);
}

struct ShooterCase {
    int16_t shooterX;
    int16_t shooterY;
    bool touches;
};

// A touch needs less than 7 pixels between the two positions on each axis, in either direction:
// shooter x 94 and 106 touch, 93 and 107 do not.
class MillipedeShooterBox : public MillipedeCollision, public ::testing::WithParamInterface<ShooterCase> {};

TEST_P(MillipedeShooterBox, TouchesOnlyStrictlyInside)
{
    const ShooterCase& c = GetParam();
    MillipedeSegment& segment = arrivingAt100x150();
    world.shooterX = c.shooterX;
    world.shooterY = c.shooterY;
    segment.update();
    EXPECT_EQ(world.shooterHit, c.touches ? 1 : 0);
    EXPECT_EQ(segment.alive, 1);
}

INSTANTIATE_TEST_SUITE_P(Edges, MillipedeShooterBox,
                         ::testing::Values(ShooterCase{106, 156, true}, ShooterCase{107, 156, false},
                                           ShooterCase{94, 144, true}, ShooterCase{93, 150, false},
                                           ShooterCase{100, 143, false}, ShooterCase{100, 157, false},
                                           ShooterCase{100, 150, true}));

TEST_F(MillipedeCollision, ShotSegmentDoesNotAlsoTouchTheShooter)
{
    MillipedeSegment& segment = arrivingAt100x150();
    world.shotX = 101;
    world.shotY = 151;
    world.shooterX = 100;
    world.shooterY = 150;
    segment.update();
    EXPECT_EQ(segment.alive, 0);
    EXPECT_EQ(world.shooterHit, 0);
}

TEST_F(MillipedeCollision, DeadSegmentNeitherScoresNorTouches)
{
    MillipedeSegment& segment = arrivingAt100x150();
    // Set after the helper, because makeChain revives the record. shotActive staying at 1 shows
    // that a dead segment does not use up the shot.
    segment.alive = 0;
    world.shotX = 100;
    world.shotY = 150;
    world.shotActive = 1;
    world.shooterX = 100;
    world.shooterY = 150;
    segment.update();
    EXPECT_EQ(world.score, 0u);
    EXPECT_EQ(world.shotActive, 1);
    EXPECT_EQ(world.shooterHit, 0);
    EXPECT_TRUE(queuedChanges().empty());
}

}  // namespace
}  // namespace tangleroo::testing
