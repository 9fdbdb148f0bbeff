// The real headless host on ten minutes of PC time of an invincible game, its level set
// through the options screen, the shooter swept about and never firing, so that the wave is
// never shot through and the level holds: frames a second of real time over the whole run,
// menu and all.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/program.h"
#include "world/world_state.h"

namespace {

constexpr int kMinutes = 10;

// The options screen: Difficulty Level typed, Invincible toggled on, back to the menu, Play.
std::string tenMinuteGame(int level)
{
    std::string script =
        "wait 1000\nclick 40 188\nwait 300\nclick 40 44\ntype " + std::to_string(level) +
        "\nkey enter\nwait 100\nclick 40 52\nwait 100\nclick 40 188\nwait 500\nclick 120 188\nwait 500\n";
    for (int second = 0; second < kMinutes * 60; second += 4)
        script += "move 40 192\nwait 1000\nmove 280 170\nwait 1000\nmove 160 150\nwait 1000\nmove 200 192\nwait 1000\n";
    return script;
}

// The game starts in the current directory, where it finds its title picture.
class RunDirectory {
public:
    RunDirectory() : previous_(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tangleroo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
        std::filesystem::copy_file(TANGLEROO_TITLE_PICTURE, path_ / "tangl102.pic");
        std::filesystem::current_path(path_);
    }
    ~RunDirectory()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void headlessTenMinuteGame(benchmark::State& state)
{
    const auto level = static_cast<int>(state.range(0));
    const RunDirectory directory;
    const std::filesystem::path script = std::filesystem::current_path() / "ten-minutes.txt";
    std::ofstream(script) << tenMinuteGame(level);
    host::headless::Options options;
    options.scriptPath = script.string();
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto host = host::headless::HeadlessHost::open(options, {}, std::cerr);
        pc::Machine machine(*host);
        machine.run(tangleroo::gameMain);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += tangleroo::framesThisGame;
        if (tangleroo::world.level != level) state.SkipWithError("the level did not hold");
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = frames / seconds;
}
BENCHMARK(headlessTenMinuteGame)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
