// What a replay costs beside the run it replays: a minute of play headless, first from its
// script, then from its recording, in frames a second. The replay must stay within 10% of the
// scripted run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "pc/journal_player.h"
#include "pc/machine.h"
#include "pc/recorder.h"
#include "pc/recording_format.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "world/world_state.h"

namespace {

using namespace tangleroo;
namespace fs = std::filesystem;

// The fire button held and the mouse swept to and fro ten times a second, the shooter
// untouchable so that play goes on.
fs::path writeScript()
{
    const fs::path script = fs::temp_directory_path() / "tangleroo-bench-replay.txt";
    std::ofstream out(script);
    out << "press left\n";
    for (int step = 0; step < 600; ++step) out << "nudge " << (step / 10 % 2 == 0 ? 9 : -9) << " 0\nwait 100\n";
    return script;
}

uint32_t playMinute(host::headless::HeadlessHost& host, pc::Recorder* recorder)
{
    settings = GameSettings{};
    settings.invincible = 0;
    pc::Machine machine(host);
    if (recorder != nullptr) machine.setJournal(recorder);
    machine.run([] {
        runGame();
        return 0;
    });
    if (recorder != nullptr) {
        std::string error;
        recorder->finishFiles(machine, 0, "{}", error);
    }
    return framesThisGame;
}

// The scripted minute, recorded once: the recording's bytes.
std::vector<uint8_t> recordMinute(const fs::path& script)
{
    const fs::path demo = fs::temp_directory_path() / "tangleroo-bench-replay.demo";
    host::headless::Options options;
    options.scriptPath = script.string();
    auto host = host::headless::HeadlessHost::open(options, {}, std::cerr);
    pc::Recorder recorder({"bench", options.epochSeconds, true, std::nullopt}, false);
    std::string error;
    recorder.startFile(pc::Recorder::File::CommandLine, demo.string(), false, error);
    playMinute(*host, &recorder);
    std::ifstream in(demo, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(demo);
    return bytes;
}

void headlessMinute(benchmark::State& state)
{
    const fs::path script = writeScript();
    host::headless::Options options;
    options.scriptPath = script.string();
    uint64_t frames = 0;
    for (auto _ : state) {
        auto host = host::headless::HeadlessHost::open(options, {}, std::cerr);
        frames += playMinute(*host, nullptr);
    }
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    fs::remove(script);
}
BENCHMARK(headlessMinute)->Unit(benchmark::kMillisecond);

void replayedMinute(benchmark::State& state)
{
    const fs::path script = writeScript();
    const std::vector<uint8_t> recording = recordMinute(script);
    fs::remove(script);
    pc::recording::SpanSource source(recording);
    const pc::recording::Outline outline = *pc::recording::checkRecording(source).outline;
    uint64_t frames = 0;
    for (auto _ : state) {
        pc::JournalPlayer player(source, outline);
        auto host = host::headless::HeadlessHost::open({}, {}, std::cerr);
        host->replay(player);
        frames += playMinute(*host, nullptr);
        if (!player.failure().empty()) state.SkipWithError(player.failure().c_str());
    }
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(replayedMinute)->Unit(benchmark::kMillisecond);

}  // namespace
