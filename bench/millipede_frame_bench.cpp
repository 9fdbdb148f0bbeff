// What a frame of play costs with the millipede in it, at level 1 (10 table entries) and at
// level 500 (101), every other creature table at its level's count: the whole frame, and the
// millipede's share of it, and the share of the beetles, earwigs and worms. The wave has wound down into the player area first, where it
// roams for good (the shooter cannot die and nobody fires), so each measured frame is one of
// a millipede in full play.
#include <benchmark/benchmark.h>

#include <limits>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/levels.h"
#include "world/world_state.h"

namespace {

using namespace tangleroo;

// A host that never needs to act: the cost measured is the game's and the PC's own.
class QuietHost final : public host::Host {
public:
    int64_t calendarEpochSeconds() const override { return 946728000; }
    uint64_t sync(pc::Machine&, uint64_t) override { return std::numeric_limits<uint64_t>::max(); }
    uint64_t idle(pc::Machine&, uint64_t, uint64_t deadline_us) override { return deadline_us; }
    void speakerChanged(uint64_t, const host::SpeakerState&) override {}
};

constexpr int kWindingDownFrames = 3000;

// A game at `level`, its first life started as runGame starts it.
void startGameAt(int16_t level)
{
    settings.invincible = 0;
    setVideoMode(pc::kModeGraphics);
    clearPalette();
    buildGamePalette();
    loadPalette();
    mushroomField.newField();
    world.playersLeft = 3;
    world.level = level;
    setCountsForLevel();
    world.lifeRunning = 1;
    showPlayfield();
    resetCreatures();
    resetMillipede();
    resetShooter();
}

// One frame and the busy wait's single iteration that follows it, which also keeps the PC
// from counting a run of frames that only poll as idle.
void frame()
{
    runFrame();
    pc::spin();
}

template <typename Body>
void onGameAt(benchmark::State& state, Body body)
{
    QuietHost host;
    pc::Machine machine(host);
    machine.run([&] {
        startGameAt(static_cast<int16_t>(state.range(0)));
        for (int i = 0; i < kWindingDownFrames; ++i) frame();
        body();
        return 0;
    });
}

void frameWithMillipede(benchmark::State& state)
{
    onGameAt(state, [&] {
        for (auto _ : state) frame();
    });
}
BENCHMARK(frameWithMillipede)->Arg(1)->Arg(500);

void millipedeShareOfFrame(benchmark::State& state)
{
    onGameAt(state, [&] {
        for (auto _ : state) {
            if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
            for (int i = 0; i < settings.numSegments; ++i) millipedeSegments[i].update();
        }
    });
}
BENCHMARK(millipedeShareOfFrame)->Arg(1)->Arg(500);

// Their updates in frame order; the hardened cells are applied as the frame applies them.
void beetleEarwigWormShareOfFrame(benchmark::State& state)
{
    onGameAt(state, [&] {
        for (auto _ : state) {
            if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
            for (int i = 0; i < settings.numEarwigs; ++i) earwigs[i].update();
            for (int i = 0; i < settings.numBeetles; ++i) beetles[i].update();
            for (int i = 0; i < settings.numWorms; ++i) worms[i].update();
        }
    });
}
BENCHMARK(beetleEarwigWormShareOfFrame)->Arg(1)->Arg(500);

}  // namespace
