// What PC time costs in real time: a clock read, a busy-wait iteration, and a whole minute of
// headless PC time spent the way the game spends it (frames paced by a busy wait against the
// clock, the mouse read six times a frame, the keyboard once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/quiet_host.h"

namespace {

template <typename Body>
void onMachine(Body body)
{
    tangleroo::testing::QuietHost host;
    pc::Machine machine(host);
    machine.run([&] {
        body();
        return 0;
    });
}

void clockRead(benchmark::State& state)
{
    onMachine([&] {
        for (auto _ : state) benchmark::DoNotOptimize(pc::biosTicks());
    });
}
BENCHMARK(clockRead);

void busyWaitIteration(benchmark::State& state)
{
    onMachine([&] {
        for (auto _ : state) pc::spin(1);
    });
}
BENCHMARK(busyWaitIteration);

// A frame's busy wait at five frames a tick: some 9000 rounds.
void busyWaitOfAFrame(benchmark::State& state)
{
    onMachine([&] {
        for (auto _ : state) pc::spin(9000);
    });
}
BENCHMARK(busyWaitOfAFrame);

// The game's life loop in outline: calibrate after a mouse reset, then frames paced to five
// a tick by a self-correcting busy wait.
int pacedFrames()
{
    pc::MouseRegs reset{0x00};
    pc::int33(reset);
    int32_t calibrationPolls = 0;
    const uint32_t first = pc::biosTicks();
    while (pc::biosTicks() == first) ++calibrationPolls;
    int32_t delayLoops = 0;
    int32_t framesThisTick = 0;
    uint32_t lastTick = pc::biosTicks();
    for (;;) {
        for (int update = 0; update < 6; ++update) {
            pc::MouseRegs regs{0x03};
            pc::int33(regs);
        }
        if (pc::kbhit()) pc::getch();
        ++framesThisTick;
        pc::spin(static_cast<uint32_t>(delayLoops));
        if (pc::biosTicks() != lastTick) {
            delayLoops += calibrationPolls / 5 - calibrationPolls / framesThisTick;
            if (delayLoops < 0) delayLoops = 0;
            framesThisTick = 0;
            lastTick = pc::biosTicks();
        }
    }
}

void headlessMinute(benchmark::State& state)
{
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "tangleroo-bench-minute.txt";
    std::ofstream(script) << "wait 60000\n";
    host::headless::Options options;
    options.scriptPath = script.string();
    for (auto _ : state) {
        auto host = host::headless::HeadlessHost::open(options, {}, std::cerr);
        pc::Machine machine(*host);
        benchmark::DoNotOptimize(machine.run(pacedFrames));
        if (machine.nowUs() != 60000000) state.SkipWithError("the minute did not end on time");
    }
    std::filesystem::remove(script);
}
BENCHMARK(headlessMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
