// What the sound costs the machine, the program's processor time beside its sound server's:
// each program under test (this build's, and TANGLEROO_BASELINE's when set, side by side in
// the same run) in a window on an Xvfb of its own, its sound through a PulseAudio null sink
// of the benchmark's own (skipped without the pulseaudio program). Two phases: the main menu
// with nothing moving and the speaker silent (through a server that keeps its sink running,
// and through one that suspends it when idle, as a desktop's does), and a game (invincible, so that it lasts)
// swept from side to side with the fire button held, as the window's other benchmarks play
// it. Reports each process's share of a core and the times the server found the stream dry;
// and, for comparison, the program's share with --mute and no server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "spawned_window.h"
#include "support/window/pulse_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tangleroo::bench::processCpuSeconds;
using tangleroo::bench::SpawnedWindow;
using tangleroo::testing::PulseServer;
using tangleroo::testing::XSession;

// The still menu also through a server that suspends its idle sink, as a desktop's does.
enum class Phase { StillMenu, StillMenuIdleSuspend, Play };

void BM_SoundCpu(benchmark::State& state, Phase phase, bool withSound, const std::string& path)
{
    std::unique_ptr<PulseServer> sound;
    try {
        if (withSound) sound = std::make_unique<PulseServer>(phase == Phase::StillMenuIdleSuspend);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const auto seconds = phase == Phase::Play ? 30s : 20s;
    for (auto _ : state) {
        XSession x;
        SpawnedWindow program(
            x, path,
            withSound ? std::vector<std::string>{"--scale", "4"} : std::vector<std::string>{"--scale", "4", "--mute"});
        if (phase == Phase::Play) {
            try {
                program.startInvincibleGame();
            } catch (const std::exception& error) {
                state.SkipWithError(error.what());
                return;
            }
            x.button(1, true);
        }
        // The program's start and its sound's have settled.
        std::this_thread::sleep_for(2s);
        const int underrunsBefore = sound ? sound->underruns() : 0;
        const double programBefore = processCpuSeconds(program.pid());
        const double serverBefore = sound ? processCpuSeconds(sound->pid()) : 0.0;
        const auto start = Clock::now();
        for (int step = 0; Clock::now() - start < seconds; ++step) {
            if (phase == Phase::Play) x.movePointerBy(step / 40 % 2 == 0 ? 12 : -12, step % 7 - 3);
            std::this_thread::sleep_for(20ms);
        }
        const double real = std::chrono::duration<double>(Clock::now() - start).count();
        const double programShare = (processCpuSeconds(program.pid()) - programBefore) / real;
        if (phase == Phase::Play) x.button(1, false);
        state.counters["program_cpu_%"] = 100.0 * programShare;
        if (!sound) continue;
        const double serverShare = (processCpuSeconds(sound->pid()) - serverBefore) / real;
        state.counters["server_cpu_%"] = 100.0 * serverShare;
        state.counters["both_cpu_%"] = 100.0 * (programShare + serverShare);
        state.counters["server_underruns"] = sound->underruns() - underrunsBefore;
    }
}

const bool registered = [] {
    for (const bool withSound : {true, false}) {
        for (const Phase phase : {Phase::StillMenu, Phase::StillMenuIdleSuspend, Phase::Play}) {
            if (phase == Phase::StillMenuIdleSuspend && !withSound) continue;
            for (const auto& program : tangleroo::bench::programsUnderTest()) {
                const char* phaseName = phase == Phase::Play                   ? "play/"
                                        : phase == Phase::StillMenuIdleSuspend ? "still_menu_idle_suspend/"
                                                                               : "still_menu/";
                const std::string name =
                    std::string(withSound ? "BM_SoundCpu/" : "BM_MutedCpu/") + phaseName + program.name;
                benchmark::RegisterBenchmark(name.c_str(), BM_SoundCpu, phase, withSound, program.path)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            }
        }
    }
    return true;
}();

}  // namespace
