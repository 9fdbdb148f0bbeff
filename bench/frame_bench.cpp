// What a frame of play costs in real time, and how long a minute of play takes headless: the
// game's own frame (the shooter six times, every creature that takes part, the field's
// changes, the score) with the PC's services it calls, on a field of 125 mushrooms with the
// shooter untouchable so that play goes on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "player/score.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "support/quiet_host.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace {

using namespace tangleroo;

void untouchableShooter()
{
    resetGameGlobals();
    settings.invincible = 0;
}

// A game's set-up and a life's start, as runGame makes them.
void startPlay()
{
    setUpGame();
    startLife();
}

// At the level given: its counts say how many creatures take part. Nobody fires, so the
// wave is never shot through and the level holds however many frames are run.
void frameOfPlay(benchmark::State& state)
{
    untouchableShooter();
    settings.difficultyLevel = static_cast<int16_t>(state.range(0));
    tangleroo::testing::QuietHost host(946728000);
    pc::Machine machine(host);
    machine.run([&] {
        startPlay();
        for (auto _ : state) runFrame();
        return 0;
    });
    state.counters["lastLevel"] = world.level;
    if (world.level != settings.difficultyLevel) state.SkipWithError("the level did not hold");
}
BENCHMARK(frameOfPlay)->Arg(1)->Arg(100)->Arg(500);

// The millipede in full play at the level given: nobody fires, so the wave is never shot
// through and the level stays; once it has wound down into the player area it roams there
// for good. The whole frame, and the millipede's share of it.
constexpr int kWindingDownFrames = 3000;

template <typename Frame>
void withWoundDownMillipede(benchmark::State& state, Frame frame)
{
    untouchableShooter();
    settings.difficultyLevel = static_cast<int16_t>(state.range(0));
    tangleroo::testing::QuietHost host(946728000);
    pc::Machine machine(host);
    machine.run([&] {
        startPlay();
        for (int i = 0; i < kWindingDownFrames; ++i) runFrame();
        for (auto _ : state) frame();
        return 0;
    });
    state.counters["segments"] = settings.numSegments - 1;
}

void frameWithMillipedeInPlay(benchmark::State& state)
{
    withWoundDownMillipede(state, [] { runFrame(); });
}
BENCHMARK(frameWithMillipedeInPlay)->Arg(1)->Arg(500);

void millipedeOfFrame(benchmark::State& state)
{
    withWoundDownMillipede(state, [] {
        if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
        for (int i = 0; i < settings.numSegments; ++i) millipedeSegments[i].update();
    });
}
BENCHMARK(millipedeOfFrame)->Arg(1)->Arg(500);

// The beetles, earwigs and worms, in frame order; the hardened cells are applied as the frame
// applies them.
void beetleEarwigWormOfFrame(benchmark::State& state)
{
    withWoundDownMillipede(state, [] {
        if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
        for (int i = 0; i < settings.numEarwigs; ++i) earwigs[i].update();
        for (int i = 0; i < settings.numBeetles; ++i) beetles[i].update();
        for (int i = 0; i < settings.numWorms; ++i) worms[i].update();
    });
}
BENCHMARK(beetleEarwigWormOfFrame)->Arg(1)->Arg(500);

// The spiders, bees, mosquitoes and dragonflies in full flight: the player area counts as
// clear and as holding mushrooms on alternate frames, so that every bee, dragonfly and
// mosquito that has left enters again at once; the field shifts and changes they ask for are
// made as the frame makes them.
void flyingCreaturesOfFrame(benchmark::State& state)
{
    uint16_t clear = 0;
    withWoundDownMillipede(state, [&clear] {
        if (world.pendingShiftsUp != 0) mushroomField.shiftFieldUp();
        if (world.pendingShiftsDown != 0) mushroomField.shiftFieldDown();
        if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
        clear ^= 1;
        world.playerAreaClear = clear;
        world.playerAreaHasMushrooms = clear ^ 1;
        for (int i = 0; i < settings.numMosquitoes; ++i) mosquitoes[i].update();
        for (int i = 0; i < settings.numBees; ++i) bees[i].update();
        for (int i = 0; i < settings.numSpiders; ++i) spiders[i].update();
        for (int i = 0; i < settings.numDragonflies; ++i) dragonflies[i].update();
    });
}
BENCHMARK(flyingCreaturesOfFrame)->Arg(1)->Arg(500);

void headlessMinuteOfPlay(benchmark::State& state)
{
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "tangleroo-bench-minute-of-play.txt";
    std::ofstream(script) << "press left\nwait 60000\n";
    host::headless::Options options;
    options.scriptPath = script.string();
    uint32_t frames = 0;
    for (auto _ : state) {
        untouchableShooter();
        auto host = host::headless::HeadlessHost::open(options, {}, std::cerr);
        pc::Machine machine(*host);
        machine.run([] {
            runGame();
            return 0;
        });
        frames = framesThisGame;
        if (machine.nowUs() != 60'000'000) state.SkipWithError("the minute did not end on time");
    }
    state.counters["frames"] = frames;
    std::filesystem::remove(script);
}
BENCHMARK(headlessMinuteOfPlay)->Unit(benchmark::kMillisecond);

}  // namespace
