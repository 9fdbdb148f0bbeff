// The memory a replay takes: the program's peak resident size (MiB) replaying a ten-minute
// game of constant mouse motion, beside the run that recorded it, and refusing files (a cut
// one, and one of 255 MiB whose fault is at its very end, so that all of it is read), beside
// what the program takes to start at all. The goals: under 32 MB for the replay, and a
// refusal costing no more than a few MB beyond the program's start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A directory of its own with the title picture, where the program runs.
class BenchDirectory {
public:
    BenchDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "tangleroo-bench-memory-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
        fs::copy_file(TANGLEROO_TITLE_PICTURE, path_ / "tangl102.pic");
    }
    ~BenchDirectory() { fs::remove_all(path_); }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Outcome {
    int status = -1;
    double peakMiB = 0;
};

// The program with `args` in `directory`, its output thrown away: its exit status and peak
// resident size, from its own resource usage.
Outcome runProgram(const fs::path& directory, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {TANGLEROO_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start the program");
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("cannot wait for the program");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Ten minutes of a game, the mouse sweeping all the time, as the recording tests play.
void writeTenMinuteScript(const fs::path& path)
{
    std::ofstream out(path);
    out << "wait 1000\nclick 120 188\nwait 500\npress left\n";
    for (int second = 0; second < 600; ++second) {
        for (int step = 0; step < 10; ++step) out << "nudge " << (second % 2 == 0 ? 7 : -7) << " 1\nwait 100\n";
    }
}

void report(benchmark::State& state, const Outcome& outcome, int expectedStatus)
{
    if (outcome.status != expectedStatus) state.SkipWithError("the program ended with another status");
    state.counters["peakMiB"] = outcome.peakMiB;
}

void tenMinuteRecordingAndReplay(benchmark::State& state)
{
    BenchDirectory dir;
    writeTenMinuteScript(dir.path() / "ten.script");
    for (auto _ : state) {
        const Outcome recorded = runProgram(dir.path(), {"--headless", "ten.script", "--record", "ten.demo"});
        const Outcome replayed = runProgram(dir.path(), {"--headless", "--replay", "ten.demo", "--verify"});
        report(state, replayed, 0);
        state.counters["recordingPeakMiB"] = recorded.peakMiB;
        // What the program takes before it reads anything: its libraries, mostly shared.
        state.counters["startPeakMiB"] = runProgram(dir.path(), {"--version"}).peakMiB;
        state.counters["recordingKiB"] = static_cast<double>(fs::file_size(dir.path() / "ten.demo")) / 1024.0;
    }
}
BENCHMARK(tenMinuteRecordingAndReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The recording of a short run, cut or followed by 255 MiB of zeros (motions of nothing)
// and an entry of no kind: both refused, the second only once all of it has been read.
void refusals(benchmark::State& state)
{
    BenchDirectory dir;
    std::ofstream(dir.path() / "short.script") << "wait 2000\nclick 120 188\nwait 1000\n";
    for (auto _ : state) {
        runProgram(dir.path(), {"--headless", "short.script", "--record", "short.demo"});
        std::ifstream in(dir.path() / "short.demo", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ofstream(dir.path() / "cut.demo", std::ios::binary) << bytes.substr(0, 20);
        // The header: the magic, the version, the program version, the calendar and the
        // flags, then the high-score file after its length.
        const size_t sizeAt = 11 + static_cast<unsigned char>(bytes.at(10)) + 9;
        size_t highScores = 0;
        for (size_t i = 0; i < 4; ++i)
            highScores |= static_cast<size_t>(static_cast<unsigned char>(bytes.at(sizeAt + i))) << (8 * i);
        const size_t header = sizeAt + 4 + highScores;
        const fs::path large = dir.path() / "large.demo";
        std::ofstream(large, std::ios::binary) << bytes.substr(0, header);
        fs::resize_file(large, (uintmax_t{255} << 20) - 1);
        std::ofstream(large, std::ios::binary | std::ios::app) << '\x06';
        const Outcome cut = runProgram(dir.path(), {"--headless", "--replay", "cut.demo"});
        const Outcome whole = runProgram(dir.path(), {"--headless", "--replay", "large.demo"});
        report(state, whole, 2);
        state.counters["cutPeakMiB"] = cut.peakMiB;
        fs::remove(large);
    }
}
BENCHMARK(refusals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
