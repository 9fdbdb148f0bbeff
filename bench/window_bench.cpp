// The window host at play, on an Xvfb of the benchmark's own:
// - start-up: from starting the program to the title menu's picture in its window;
// - pacing: a minute of a game steered by real X input (xdotool), with the frames of every
//   life counted against the ticks of the PC's clock and against real time, and the
//   process's processor time over that minute.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/sdl/x_session.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/program.h"
#include "world/world_state.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

fs::path freshDirectoryWithThePicture() {
    std::string pattern = (fs::temp_directory_path() / "tangleroo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    fs::copy_file(TANGLEROO_TITLE_PICTURE, fs::path(pattern) / "tangl102.pic");
    return pattern;
}

bool showsAPicture(const tangleroo::testing::Capture& shot) {
    return shot.width > 0 && std::any_of(shot.rgb.begin(), shot.rgb.end(), [](uint8_t c) { return c != 0; });
}

void BM_StartToTitlePicture(benchmark::State& state) {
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
    std::string program = TANGLEROO_EXECUTABLE;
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
        const auto window = x.findWindow("Tangleroo", 10s);
        const auto mapped = Clock::now();
        x.captureUntil(window, showsAPicture, 10s);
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
BENCHMARK(BM_StartToTitlePicture)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window host, watched at every service point: the frames of the game, the lives, and
// how PC time keeps up with real time.
class WatchingHost final : public host::Host {
public:
    struct Life {
        uint32_t firstFrame = 0;
        uint64_t first_us = 0;
        Clock::time_point firstReal;
        uint32_t lastFrame = 0;
        uint64_t last_us = 0;
        Clock::time_point lastReal;
    };

    // Ends the program a minute after the first life began.
    static constexpr auto kPlay = 60s;

    explicit WatchingHost(host::Host& inner) : inner_(inner) {}

    int64_t calendarEpochSeconds() const override { return inner_.calendarEpochSeconds(); }
    uint64_t sync(pc::Machine& machine, uint64_t now_us) override {
        watch(now_us);
        if (!lives_.empty() && Clock::now() - lives_.front().firstReal > kPlay) {
            throw pc::ProgramExit{0};
        }
        return inner_.sync(machine, now_us);
    }
    uint64_t idle(pc::Machine& machine, uint64_t now_us, uint64_t deadline_us) override {
        return inner_.idle(machine, now_us, deadline_us);
    }
    void speakerChanged(uint64_t time_us, const host::SpeakerState& state) override {
        inner_.speakerChanged(time_us, state);
    }

    const std::vector<Life>& lives() const { return lives_; }

private:
    void watch(uint64_t now_us) {
        const bool playing = tangleroo::world.lifeRunning != 0;
        const bool newLife = playing && (!wasPlaying_ || tangleroo::world.playersLeft != playersLeft_);
        if (newLife) {
            lives_.push_back({tangleroo::framesThisGame, now_us, Clock::now(), tangleroo::framesThisGame, now_us, Clock::now()});
        } else if (playing && !lives_.empty()) {
            lives_.back().lastFrame = tangleroo::framesThisGame;
            lives_.back().last_us = now_us;
            lives_.back().lastReal = Clock::now();
        }
        wasPlaying_ = playing;
        playersLeft_ = tangleroo::world.playersLeft;
    }

    host::Host& inner_;
    std::vector<Life> lives_;
    bool wasPlaying_ = false;
    int16_t playersLeft_ = 0;
};

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays: Play on the menu, then sweeps from side to side with the fire button held, and
// again in every new game, until it is stopped.
pid_t startPlayer(const std::string& display) {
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

void BM_PacingInAMinuteOfPlay(benchmark::State& state) {
    tangleroo::testing::XSession x;
    const fs::path directory = freshDirectoryWithThePicture();
    const auto previous = fs::current_path();
    fs::current_path(directory);
    setenv("DISPLAY", x.displayName().c_str(), 1);
    host::sdl::Options options;
    options.scale = 4;
    options.mute = true;
    for (auto _ : state) {
        auto window = host::sdl::SdlHost::open(options, std::cerr);
        if (!window) {
            state.SkipWithError("no window");
            break;
        }
        WatchingHost watching(*window);
        const pid_t player = startPlayer(x.displayName());
        const double cpuBefore = processSeconds();
        const auto realBefore = Clock::now();
        pc::Machine machine(watching);
        machine.run(tangleroo::gameMain);
        const double cpu = processSeconds() - cpuBefore;
        const double real = std::chrono::duration<double>(Clock::now() - realBefore).count();
        kill(-player, SIGTERM);
        kill(player, SIGTERM);
        int status = 0;
        waitpid(player, &status, 0);

        double worstPc = 0.0;
        double worstReal = 0.0;
        double longest = 0.0;
        const double ticksPerSecond = 1193182.0 / 65536.0;
        for (const WatchingHost::Life& life : watching.lives()) {
            const double seconds = (life.last_us - life.first_us) / 1e6;
            if (seconds < 2.0) {
                continue;  // too short to count ticks in
            }
            const double frames = life.lastFrame - life.firstFrame;
            const double perPcTick = frames / (seconds * ticksPerSecond);
            const double realSeconds = std::chrono::duration<double>(life.lastReal - life.firstReal).count();
            const double perRealTick = frames / (realSeconds * ticksPerSecond);
            std::cout << "life of " << seconds << " s: " << perPcTick << " frames a PC tick, " << perRealTick
                      << " a real tick\n";
            worstPc = std::max(worstPc, std::abs(perPcTick / 5.0 - 1.0));
            worstReal = std::max(worstReal, std::abs(perRealTick / 5.0 - 1.0));
            longest = std::max(longest, seconds);
        }
        state.counters["lives"] = static_cast<double>(watching.lives().size());
        state.counters["longest_life_s"] = longest;
        state.counters["worst_pc_tick_error_%"] = 100.0 * worstPc;
        state.counters["worst_real_tick_error_%"] = 100.0 * worstReal;
        state.counters["cpu_%"] = 100.0 * cpu / real;
    }
    fs::current_path(previous);
    fs::remove_all(directory);
}
BENCHMARK(BM_PacingInAMinuteOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
