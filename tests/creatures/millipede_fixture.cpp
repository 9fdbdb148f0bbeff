#include "creatures/millipede_fixture.h"

#include <cstring>

#include "display/screen.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo::testing {

namespace {

// Far to the right of every segment's box.
constexpr int16_t kShooterOutOfReach = 1000;

}  // namespace

void drawAheadThenRewind(const std::function<void()>& draws)
{
    for (;;) {
        const int64_t before = pc::calendarSeconds();
        reseedRandom();
        draws();
        reseedRandom();
        if (pc::calendarSeconds() == before) return;
    }
}

void MillipedeFixture::TearDown()
{
    clearScene();
    settings = GameSettings{};
    world = WorldState{};
}

void MillipedeFixture::clearScene()
{
    setVideoMode(pc::kModeGraphics);
    std::memset(BackgroundBuffer, 0, kScreenBytes);
    std::memset(mushroomGrid, kEmpty, sizeof mushroomGrid);
    std::memset(segmentOccupancy, 0, sizeof segmentOccupancy);
    fieldChangeCount = 0;
    // Built once: building a record reseeds the generator, which would make every scene
    // draw the same numbers.
    static const MillipedeSegment asConstructed;
    for (MillipedeSegment& segment : millipedeSegments) segment = asConstructed;
    settings = GameSettings{};
    world = WorldState{};
    world.shooterX = kShooterOutOfReach;
    pc::nosound();
}

void MillipedeFixture::makeChain(int segments)
{
    settings.numSegments = static_cast<int16_t>(segments + 1);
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
    for (int i = 0; i < skipped; ++i) random(1);
}

std::vector<FieldChange> MillipedeFixture::queuedChanges() const
{
    return {fieldChangeQueue + 1, fieldChangeQueue + 1 + fieldChangeCount};
}

unsigned MillipedeFixture::speakerHz() const
{
    const pc::SpeakerState& state = pc::Machine::current().speaker().state();
    return state.on ? state.requestedHz : 0;
}

void MillipedeFixture::startTone(unsigned hz, uint16_t frames)
{
    pc::sound(hz);
    world.soundTimer = frames;
}

}  // namespace tangleroo::testing
