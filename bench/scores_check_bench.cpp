// The score server's check of a ten-minute game: the recording replayed and verified by the
// program in a child process under its limits, as the server does it for each submission
// (scores::checkRun), spawn and temporary directory included. The goal is 1,000 times real
// time per core: ten minutes of play checked in 0.6 s of processor time or less. Counters:
// `times_real_time` (the game's PC time over the child's processor time) and
// `child_cpu_ms` per check.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "server/run_check.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGameSeconds = 600;

// Ten minutes of a game with the fire button held and the shooter swept across the player
// area, untouchable (invincible) so that play goes on, then Escape.
std::string tenMinuteScript()
{
    std::string script =
        "wait 1000\nclick 40 188\nwait 500\nclick 40 52\nwait 200\nclick 30 188\nwait 1000\n"
        "click 120 188\nwait 500\npress left\n";
    for (int second = 0; second < kGameSeconds; second += 2) {
        script += "move 40 192\nwait 1000\nmove 280 170\nwait 1000\n";
    }
    script += "release left\nkey esc\nwait 500\nkey space\nwait 500\n";
    return script;
}

std::string recordTenMinutes(const fs::path& directory)
{
    fs::copy_file(TANGLEROO_TITLE_PICTURE, directory / "tangl102.pic", fs::copy_options::overwrite_existing);
    std::ofstream(directory / "game.script") << tenMinuteScript();
    const std::string command = "cd '" + directory.string() +
                                "' && '" TANGLEROO_EXECUTABLE
                                "' --headless game.script --record game.demo >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the ten-minute game could not be recorded");
    std::ifstream in(directory / "game.demo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ScoresServer_CheckTenMinuteGame(benchmark::State& state)
{
    const fs::path directory = fs::temp_directory_path() / ("tangleroo-bench-check-" + std::to_string(getpid()));
    fs::create_directories(directory);
    const std::string recording = recordTenMinutes(directory);
    scores::CheckSetup setup;
    setup.program = TANGLEROO_EXECUTABLE;
    setup.prlimit = scores::findProgram("prlimit").value_or("/usr/bin/prlimit");
    setup.picture = (directory / "tangl102.pic").string();
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        const scores::CheckResult result = scores::checkRun(setup, recording);
        if (result.outcome != scores::CheckResult::Outcome::Verified) {
            state.SkipWithError(("the check refused the game: " + result.reason).c_str());
            break;
        }
    }
    const double cpuPerCheck = (childCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["child_cpu_ms"] = cpuPerCheck * 1000;
    state.counters["times_real_time"] = kGameSeconds / cpuPerCheck;
    state.counters["recording_bytes"] = static_cast<double>(recording.size());
    fs::remove_all(directory);
}
BENCHMARK(ScoresServer_CheckTenMinuteGame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
