// The window host at play, on an Xvfb of the benchmark's own:
// - start-up: from starting the program to the title menu's picture in its window (and
//   TANGLEROO_BASELINE's beside it);
// - pacing: a minute of a game (invincible, so one life lasts it) steered by real X input
//   (xdotool), its frames counted against the ticks of the PC's clock and against real time,
//   and the process's processor time over that minute;
// - sound: half a minute of such a game with its sound through a PulseAudio of the
//   benchmark's own (skipped without the pulseaudio program).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/audio_output.h"
#include "host/sdl/sdl_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/program.h"
#include "spawned_window.h"
#include "support/window/pulse_server.h"
#include "support/window/x_session.h"
#include "world/world_state.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

fs::path freshDirectoryWithThePicture()
{
    std::string pattern = (fs::temp_directory_path() / "tangleroo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    fs::copy_file(TANGLEROO_TITLE_PICTURE, fs::path(pattern) / "tangl102.pic");
    return pattern;
}

// The title picture rather than the text screen before it, whose cursor alone is not black.
bool showsAPicture(const tangleroo::testing::Capture& shot)
{
    size_t lit = 0;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
        lit += (shot.rgb[i] | shot.rgb[i + 1] | shot.rgb[i + 2]) != 0 ? 1 : 0;
    }
    return shot.width > 0 && lit * 10 > static_cast<size_t>(shot.width) * shot.height;
}

void BM_StartToTitlePicture(benchmark::State& state, std::string program)
{
    tangleroo::testing::XSession x;
    const fs::path directory = freshDirectoryWithThePicture();
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0) {
            environment.emplace_back(*variable);
        }
    }
    environment.push_back("DISPLAY=" + x.displayName());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string mute = "--mute";
    char* argv[] = {program.data(), mute.data(), nullptr};
    double windowMs = 0.0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto previous = fs::current_path();
        fs::current_path(directory);
        const auto start = Clock::now();
        pid_t child = -1;
        posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data());
        fs::current_path(previous);
        // Looked for often, so that the figure is the program's and not the polling's.
        const auto window = x.findWindow("Tangleroo", 10s, 1ms);
        const auto mapped = Clock::now();
        x.captureUntil(window, showsAPicture, 10s, 1ms);
        const auto shown = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        windowMs += std::chrono::duration<double, std::milli>(mapped - start).count();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    state.counters["window_ms"] = windowMs / state.iterations();
    fs::remove_all(directory);
}
const bool startRegistered = [] {
    for (const auto& program : tangleroo::bench::programsUnderTest()) {
        benchmark::RegisterBenchmark(("BM_StartToTitlePicture/" + program.name).c_str(), BM_StartToTitlePicture,
                                     program.path)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The window host, watched at every service point: the frames of the game and how PC time
// keeps up with real time, for each life.
class WatchingHost final : public pc::Host {
public:
    // Ends the program `play` after the first life began.
    // The game measures the machine anew at every life start and runs its first tick
    // without any busy wait; the pacing is also looked at from the end of the second tick on.
    static constexpr uint64_t kSettleUs = 2 * 54926;

    struct Sample {
        uint32_t frame = 0;
        uint64_t pcUs = 0;
        Clock::time_point real;
    };
    using Life = std::vector<Sample>;

    WatchingHost(pc::Host& inner, Clock::duration play) : inner_(inner), play_(play) {}

    int64_t calendarEpochSeconds() const override { return inner_.calendarEpochSeconds(); }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override
    {
        // As the options screen's Invincible: Yes, so that one life lasts the whole run; set
        // here, since the program resets its settings as it starts.
        tangleroo::settings.invincible = 0;
        watch(nowUs);
        if (!lives_.empty() && Clock::now() - lives_.front().front().real > play_) {
            throw pc::ProgramExit{0};
        }
        return inner_.sync(machine, nowUs);
    }
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override
    {
        return inner_.idle(machine, nowUs, deadlineUs);
    }
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override
    {
        inner_.speakerChanged(timeUs, state);
    }

    const std::vector<Life>& lives() const { return lives_; }

private:
    void watch(uint64_t nowUs)
    {
        const bool playing = tangleroo::world.lifeRunning != 0;
        const Sample now{tangleroo::framesThisGame, nowUs, Clock::now()};
        if (playing && !wasPlaying_) {
            lives_.emplace_back();
        }
        if (playing) {
            lives_.back().push_back(now);
        }
        wasPlaying_ = playing;
    }

    pc::Host& inner_;
    Clock::duration play_;
    std::vector<Life> lives_;
    bool wasPlaying_ = false;
};

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays: Play on the menu, then sweeps from side to side with the fire button held, and
// again in every new game, until it is stopped.
pid_t startPlayer(const std::string& display)
{
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        setenv("DISPLAY", display.c_str(), 1);
        const char* script =
            "w=$(xdotool search --sync --name '^Tangleroo$' | head -n1); sleep 1;"
            "xdotool mousemove --window $w 478 899; sleep 0.3; xdotool click 1; sleep 1;"
            "xdotool mousedown 1; i=0;"
            "while true; do"
            "  if [ $(( i / 40 % 2 )) -eq 0 ]; then d=12; else d=-12; fi;"
            "  xdotool mousemove_relative -- $d $(( i % 7 - 3 )); i=$(( i + 1 )); sleep 0.02;"
            "done";
        execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Where a benchmark plays a game in the window: an Xvfb of its own, named by DISPLAY, and a
// fresh directory with the title picture as the current one, until it goes.
class WindowStage {
public:
    WindowStage() : directory_(freshDirectoryWithThePicture()), previous_(fs::current_path())
    {
        fs::current_path(directory_);
        setenv("DISPLAY", x_.displayName().c_str(), 1);
    }
    ~WindowStage()
    {
        fs::current_path(previous_);
        fs::remove_all(directory_);
    }
    WindowStage(const WindowStage&) = delete;
    WindowStage& operator=(const WindowStage&) = delete;

    // Runs the game on `host` while the scripted player plays it; returns the share of a
    // core that the process took over the run.
    double play(pc::Host& host) const
    {
        const pid_t player = startPlayer(x_.displayName());
        const double cpuBefore = processSeconds();
        const auto realBefore = Clock::now();
        pc::Machine machine(host);
        machine.run(tangleroo::gameMain);
        const double cpu = processSeconds() - cpuBefore;
        const double real = std::chrono::duration<double>(Clock::now() - realBefore).count();
        kill(-player, SIGTERM);
        kill(player, SIGTERM);
        int status = 0;
        waitpid(player, &status, 0);
        return cpu / real;
    }

private:
    tangleroo::testing::XSession x_;
    fs::path directory_;
    fs::path previous_;
};

void BM_PacingInAMinuteOfPlay(benchmark::State& state)
{
    const WindowStage stage;
    host::sdl::Options options;
    options.scale = 4;
    options.mute = true;
    for (auto _ : state) {
        auto window = host::sdl::SdlHost::open(options, std::cerr);
        if (!window) {
            state.SkipWithError("no window");
            break;
        }
        WatchingHost watching(*window, 60s);
        const double cpuShare = stage.play(watching);

        constexpr double kTicksPerSecond = double{pc::kPitHz} / pc::BiosClock::kTimerCountsPerTick;
        constexpr double kTickUs = 1e6 / kTicksPerSecond;
        const auto perTick = [&](const WatchingHost::Sample& a, const WatchingHost::Sample& b, bool real) {
            const double seconds =
                real ? std::chrono::duration<double>(b.real - a.real).count() : (b.pcUs - a.pcUs) / 1e6;
            return (b.frame - a.frame) / (seconds * kTicksPerSecond);
        };
        double worstWhole = 0.0;
        double worstSettled = 0.0;
        double worstSettledReal = 0.0;
        double busiestTick = 0.0;
        double longest = 0.0;
        for (const WatchingHost::Life& life : watching.lives()) {
            const double seconds = (life.back().pcUs - life.front().pcUs) / 1e6;
            if (seconds < 1.0) {
                continue;  // too short to count ticks in
            }
            const auto settled = std::find_if(life.begin(), life.end(), [&](const WatchingHost::Sample& s) {
                return s.pcUs >= life.front().pcUs + WatchingHost::kSettleUs;
            });
            for (auto a = life.begin(); a != life.end(); ++a) {
                const auto b = std::find_if(a, life.end(), [&](const auto& s) { return s.pcUs >= a->pcUs + kTickUs; });
                if (b != life.end()) {
                    busiestTick = std::max(busiestTick, perTick(*a, *b, false));
                }
            }
            const double whole = perTick(life.front(), life.back(), false);
            const double steady = perTick(*settled, life.back(), false);
            const double steadyReal = perTick(*settled, life.back(), true);
            std::cout << "life of " << seconds << " s: " << whole << " frames a tick in all, " << steady
                      << " a PC tick and " << steadyReal << " a real tick after its first two ticks\n";
            worstWhole = std::max(worstWhole, std::abs(whole / 5.0 - 1.0));
            worstSettled = std::max(worstSettled, std::abs(steady / 5.0 - 1.0));
            worstSettledReal = std::max(worstSettledReal, std::abs(steadyReal / 5.0 - 1.0));
            longest = std::max(longest, seconds);
        }
        state.counters["lives"] = static_cast<double>(watching.lives().size());
        state.counters["longest_life_s"] = longest;
        state.counters["whole_life_error_%"] = 100.0 * worstWhole;
        state.counters["settled_pc_tick_error_%"] = 100.0 * worstSettled;
        state.counters["settled_real_tick_error_%"] = 100.0 * worstSettledReal;
        state.counters["busiest_tick_frames"] = busiestTick;
        state.counters["cpu_%"] = 100.0 * cpuShare;
    }
}
BENCHMARK(BM_PacingInAMinuteOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

// What the sound path did, as its probe hears it. The callback's side: the changes it
// played, how long from their PC time to the hand-over of their samples, and the callbacks
// that came after the device had run dry; read once the device is closed. The game thread's
// side: how long after its PC time was due each change was queued (the lag that the safety
// delay must cover), as quantiles of a histogram of kLagBinUs bins.
class SoundFigures final : public host::sdl::AudioProbe {
public:
    static constexpr double kLagBinUs = 250.0;
    static constexpr int kLagBins = 160;

    void queued(double lagUs) override
    {
        ++queued_;
        mostQueueLagUs_ = std::max(mostQueueLagUs_, lagUs);
        const double bin = std::ceil(lagUs / kLagBinUs);
        queueLags_[static_cast<size_t>(std::clamp(bin, 0.0, double{kLagBins - 1}))] += 1;
    }

    void rendered(int64_t nowNs, double handOverUs, int count, const host::sdl::SpeakerPlayback& playback) override
    {
        // The device holds what it took before while the next is rendered: a render later than
        // twice its own length after the one before found it empty. Not so the gap after the
        // first, which is the device's start (it may take its first buffer well before it
        // begins to play), nor the one after a stream stopped through a silence.
        const int64_t dryNs = 2 * int64_t{1000000000} * count / host::sdl::AudioOutput::kSampleRateHz;
        if (callbacks_ > 1 && !resumed_ && nowNs - lastCallbackNs_ > dryNs) ++underruns_;
        resumed_ = false;
        ++callbacks_;
        lastCallbackNs_ = nowNs;
        lateChanges_ = playback.lateChanges();
        const host::sdl::SpeakerPlayback::Rendered& rendered = playback.rendered();
        if (rendered.changes > 0) {
            changes_ += static_cast<uint64_t>(rendered.changes);
            sumLatencyUs_ += rendered.changes * handOverUs + rendered.sumLateUs;
            mostLatencyUs_ = std::max(mostLatencyUs_, handOverUs + rendered.mostLateUs);
        }
    }

    void resumed() override
    {
        resumed_ = true;
        ++resumes_;
    }

    uint64_t changes() const { return changes_; }
    uint64_t resumes() const { return resumes_; }
    double meanLatencyUs() const { return changes_ == 0 ? 0.0 : sumLatencyUs_ / static_cast<double>(changes_); }
    double mostLatencyUs() const { return mostLatencyUs_; }
    uint64_t lateChanges() const { return lateChanges_; }
    uint64_t underruns() const { return underruns_; }
    double mostQueueLagUs() const { return mostQueueLagUs_; }
    // The lag that this share of the queued changes did not exceed (the upper edge of its bin).
    double queueLagUsAt(double share) const
    {
        const auto wanted = static_cast<uint64_t>(std::ceil(share * static_cast<double>(queued_)));
        uint64_t count = 0;
        for (int bin = 0; bin < kLagBins; ++bin) {
            count += queueLags_[static_cast<size_t>(bin)];
            if (count >= wanted) return bin == kLagBins - 1 ? mostQueueLagUs_ : bin * kLagBinUs;
        }
        return mostQueueLagUs_;
    }

private:
    // The game thread's own.
    uint64_t queued_ = 0;
    double mostQueueLagUs_ = 0.0;
    std::array<uint64_t, kLagBins> queueLags_{};  // bin 0: on time or early
    // The callback's own.
    int64_t lastCallbackNs_ = 0;
    uint64_t callbacks_ = 0;
    uint64_t changes_ = 0;
    double sumLatencyUs_ = 0.0;
    double mostLatencyUs_ = 0.0;
    uint64_t lateChanges_ = 0;
    uint64_t underruns_ = 0;
    bool resumed_ = false;
    uint64_t resumes_ = 0;
};

// The sound path as the game drives it: a game played as in the pacing benchmark above,
// with its sound on, through a PulseAudio null sink of the benchmark's own (a device that
// takes samples at the pace of real time, as a desktop's does). Reports how late after its
// PC time was due the game's thread queued each speaker change (the lag that the safety
// delay must cover), the changes that still came too late for their own sample, the
// callbacks that found the device dry, and the time from a change to its sound: to the
// hand-over of its sample, and on to when the server plays it (by the server's account of
// its queue, looked at four times a second; a buffer if pactl cannot tell); and the
// times the sound server found the program's stream dry; and the program's processor time
// with its sound on. Run it beside a load (taskset -c 0,1 with busy processes on the same
// cores) to see it hold.
void BM_SoundInPlay(benchmark::State& state)
{
    std::unique_ptr<tangleroo::testing::PulseServer> sound;
    try {
        sound = std::make_unique<tangleroo::testing::PulseServer>();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const WindowStage stage;
    host::sdl::Options options;
    options.scale = 4;
    for (auto _ : state) {
        auto window = host::sdl::SdlHost::open(options, std::cerr);
        if (!window) {
            state.SkipWithError("no window");
            break;
        }
        SoundFigures figures;
        window->probeAudio(figures);
        WatchingHost watching(*window, 30s);
        // The server's queue, looked at now and then: how long a sample waits in it.
        std::atomic<bool> playing{true};
        std::vector<double> queuedMs;
        std::thread looker([&] {
            while (playing) {
                std::this_thread::sleep_for(250ms);
                if (const double queued = sound->queuedMs(); queued >= 0.0) queuedMs.push_back(queued);
            }
        });
        const double cpuShare = stage.play(watching);
        playing = false;
        looker.join();
        host::sdl::AudioOutput* audio = window->audio();
        if (audio == nullptr) {
            state.SkipWithError("the sound device did not open");
            break;
        }
        audio->close();
        const double bufferMs = 1000.0 * audio->bufferSamples() / host::sdl::AudioOutput::kSampleRateHz;
        state.SetLabel(audio->backend());
        state.counters["changes"] = static_cast<double>(figures.changes());
        state.counters["queue_lag_99%_ms"] = figures.queueLagUsAt(0.99) / 1000.0;
        state.counters["queue_lag_99.9%_ms"] = figures.queueLagUsAt(0.999) / 1000.0;
        state.counters["queue_lag_most_ms"] = figures.mostQueueLagUs() / 1000.0;
        state.counters["late_changes"] = static_cast<double>(figures.lateChanges());
        state.counters["dry_callbacks"] = static_cast<double>(figures.underruns());
        state.counters["resumes"] = static_cast<double>(figures.resumes());
        state.counters["device_underruns"] = sound->underruns();
        // The first sample of a buffer waits in the server for what it held before the buffer
        // came: its usual fill (the median: the stream's start holds much more) less half a buffer.
        std::sort(queuedMs.begin(), queuedMs.end());
        const double queueMs = queuedMs.empty() ? 0.0 : queuedMs[queuedMs.size() / 2];
        const double aheadMs = queuedMs.empty() ? bufferMs : queueMs - bufferMs / 2.0;
        state.counters["to_hand_over_mean_ms"] = figures.meanLatencyUs() / 1000.0;
        state.counters["to_hand_over_most_ms"] = figures.mostLatencyUs() / 1000.0;
        state.counters["server_queue_median_ms"] = queueMs;
        state.counters["to_sound_mean_ms"] = figures.meanLatencyUs() / 1000.0 + aheadMs;
        state.counters["to_sound_most_ms"] = figures.mostLatencyUs() / 1000.0 + aheadMs;
        state.counters["cpu_%"] = 100.0 * cpuShare;
    }
}
BENCHMARK(BM_SoundInPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
