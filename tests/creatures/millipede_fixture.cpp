/*
 * Builds scenes for the millipede tests by writing the game's globals directly, then lets the
 * game's own update code run on them. SetUp clears the scene, a test lays out records and
 * mushrooms, and the frame helpers advance them. makeChain and placeHead leave the rest of the
 * world as it is, so a second trial within one test needs its own clearScene.
 */
#include "creatures/millipede_fixture.h"

#include <cstring>

#include "display/screen.h"
#include "pc/dos.h"
#include "shell/globals.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo::testing {

namespace {

// Far to the right of every segment's box.
constexpr int16_t kShooterOutOfReach = 1000;

}  // namespace

void drawAheadThenRewind(const std::function<void()>& draws)
{
    // Repeats if the second changed meanwhile, as the two seeds may then differ. `draws` can
    // therefore run several times and must start its results afresh.
    for (;;) {
        const int64_t before = pc::calendarSeconds();
        reseedRandom();
        draws();
        reseedRandom();
        if (pc::calendarSeconds() == before) return;
    }
}

void MillipedeFixture::SetUp()
{
    GameStage::SetUp();
    clearScene();
}

void MillipedeFixture::clearScene()
{
    // The trials of one case draw on one running generator; reset with the rest, every trial
    // would draw the same numbers.
    const uint32_t generator = randomState();
    resetGameGlobals();
    restoreRandomState(generator);
    setVideoMode(pc::kModeGraphics);
    world.shooterX = kShooterOutOfReach;
    pc::nosound();
}

void MillipedeFixture::makeChain(int segments)
{
    settings.numSegments = static_cast<int16_t>(segments + 1);
    // Record 0 is dead and its own leader, so record 1 follows a dead record and acts as a head.
    // numSegments counts this record too.
    MillipedeSegment& sentinel = millipedeSegments[0];
    sentinel.alive = 0;
    sentinel.leader = &sentinel;
    for (int i = 1; i <= segments; ++i) {
        MillipedeSegment& segment = millipedeSegments[i];
        segment.alive = 1;
        segment.leader = &millipedeSegments[i - 1];
        segment.stepsLeft = 0;
        segment.climbing = 1;
    }
    world.segmentsLeft = static_cast<int16_t>(segments);
}

MillipedeSegment& MillipedeFixture::placeHead(int16_t x, int16_t y, uint8_t state, uint8_t climbing)
{
    makeChain(1);
    MillipedeSegment& head = millipedeSegments[1];
    head.x = x;
    head.y = y;
    head.state = state;
    head.nextState = state;
    head.climbing = climbing;
    return head;
}

void MillipedeFixture::millipedeFrame()
{
    // Applied first, so the segments meet the updated field; a mushroom left by a hit in this
    // frame enters the grid in the next.
    if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
    for (int i = 0; i < settings.numSegments; ++i) millipedeSegments[i].update();
}

void MillipedeFixture::millipedeFrames(int count)
{
    for (int i = 0; i < count; ++i) millipedeFrame();
}

void MillipedeFixture::putMushroom(int column, int row, uint8_t kind)
{
    mushroomField.appendFieldChange(static_cast<int16_t>(column), static_cast<int16_t>(row), kind);
    mushroomField.applyFieldChanges();
}

void MillipedeFixture::markCell(int column, int row) { segmentOccupancy[column * kGridRows + row] = 1; }

uint8_t MillipedeFixture::markAt(int column, int row) const { return segmentOccupancy[column * kGridRows + row]; }

void MillipedeFixture::forceNextEscapeDraw(bool escape)
{
    int skipped = 0;
    drawAheadThenRewind([&] {
        skipped = 0;
        while ((random(1000) <= 10) != escape) ++skipped;
    });
    // If the draws were 500, 40 and 7 with `escape` true, two are burnt here and the game gets the
    // 7. This relies on random(1) advancing the generator just as random(1000) does.
    for (int i = 0; i < skipped; ++i) random(1);
}

void MillipedeFixture::startTone(unsigned hz, uint16_t frames)
{
    pc::sound(hz);
    world.soundTimer = frames;
}

}  // namespace tangleroo::testing
