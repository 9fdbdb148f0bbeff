// The memory a replay takes: the program's peak resident size (MiB) replaying a ten-minute
// game of constant mouse motion, beside the run that recorded it, and refusing files (a cut
// one, headless and for the window, one of 255 MiB whose fault is at its very end, so that
// all of it is read, a bad script and a bad --epoch), beside what the program takes to start
// at all. The goals: under 32 MB for the replay, and under 8 MB for any refusal, which never
// loads the window's libraries.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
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
// resident size, as the peak-memory helper measures it in a process of its own.
Outcome runProgram(const fs::path& directory, const std::vector<std::string>& args)
{
    const fs::path report = directory / "peak.report";
    std::vector<std::string> all = {TANGLEROO_PEAK_MEMORY, report.string(), TANGLEROO_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start the peak-memory helper");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the peak-memory helper failed");
    }
    Outcome outcome;
    long peakKiB = 0;
    std::ifstream(report) >> outcome.status >> peakKiB;
    fs::remove(report);
    outcome.peakMiB = static_cast<double>(peakKiB) / 1024.0;
    return outcome;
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
// and an entry of no kind: both refused, the second only once all of it has been read; and
// the refusals of a bad script and a bad option.
void refusals(benchmark::State& state)
{
    BenchDirectory dir;
    std::ofstream(dir.path() / "short.script") << "wait 2000\nclick 120 188\nwait 1000\n";
    std::ofstream(dir.path() / "bad.script") << "wait 10\nflap 3\n";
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
        const Outcome whole = runProgram(dir.path(), {"--headless", "--replay", "large.demo"});
        report(state, whole, 2);
        fs::remove(large);
        const struct {
            const char* counter;
            std::vector<std::string> args;
        } refused[] = {
            {"cutPeakMiB", {"--headless", "--replay", "cut.demo"}},
            {"windowCutPeakMiB", {"--replay", "cut.demo"}},
            {"badScriptPeakMiB", {"--headless", "bad.script"}},
            {"badEpochPeakMiB", {"--headless", "short.script", "--epoch", "soon"}},
        };
        for (const auto& run : refused) {
            const Outcome outcome = runProgram(dir.path(), run.args);
            if (outcome.status != 2) state.SkipWithError("a refusal ended with another status");
            state.counters[run.counter] = outcome.peakMiB;
        }
    }
}
BENCHMARK(refusals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
