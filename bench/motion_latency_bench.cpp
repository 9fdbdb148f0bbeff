// Motion to picture in the real window, as a player sees it: an XTest motion of the pointer,
// then the window's pixels polled until the picture shows it moved. At the main menu the
// driver's arrow follows the pointer; in a game (invincible, so that it lasts) the shooter
// walks towards where the motion took the mouse. Each program under test (this build's, and
// TANGLEROO_BASELINE's when set) runs on its own Xvfb in the same run; the figures are the
// median, the 90th percentile and the most of the trials, in milliseconds. Between trials
// the picture is let settle and a random moment passes, so that the motions fall anywhere
// in the program's frames and refreshes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/sdl/picture_layout.h"
#include "spawned_window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tangleroo::bench::SpawnedWindow;
using tangleroo::testing::Capture;
using tangleroo::testing::XSession;

constexpr int kTrials = 60;
constexpr auto kGiveUp = 500ms;

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

void report(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty()) {
        state.SkipWithError("no trial saw the picture move");
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double share) { return ms[static_cast<size_t>(share * static_cast<double>(ms.size() - 1))]; };
    state.SetIterationTime(at(0.5) / 1000.0);
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["most_ms"] = ms.back();
    state.counters["trials"] = static_cast<double>(ms.size());
}

// Polls `region` until `moved` holds for it; the milliseconds from `start`, or none.
template <typename Moved>
std::optional<double> pollUntil(XSession& x, const SpawnedWindow& program, const Region& region,
                                Clock::time_point start, Moved moved)
{
    while (Clock::now() - start < kGiveUp) {
        const Capture shot = x.capture(program.window(), region.x, region.y, region.width, region.height);
        const auto seen = Clock::now();
        if (shot.width > 0 && moved(shot)) return std::chrono::duration<double, std::milli>(seen - start).count();
    }
    return std::nullopt;
}

// Waits until `region` shows the same twice, 30 ms apart; returns that picture.
Capture settled(XSession& x, const SpawnedWindow& program, const Region& region)
{
    Capture last = x.capture(program.window(), region.x, region.y, region.width, region.height);
    for (int round = 0; round < 100; ++round) {
        std::this_thread::sleep_for(30ms);
        Capture now = x.capture(program.window(), region.x, region.y, region.width, region.height);
        if (now.rgb == last.rgb) return now;
        last = std::move(now);
    }
    return last;
}

void pause(std::mt19937& random)
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 17000)(random)));
}

void BM_MotionToArrowAtTheMenu(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        XSession x;
        SpawnedWindow program(x, path, {"--mute", "--scale", "2"});
        // Two places on the title picture, four picture pixels apart.
        int ax = 0;
        int ay = 0;
        int bx = 0;
        int by = 0;
        program.windowPixel(150, 100, ax, ay);
        program.windowPixel(154, 100, bx, by);
        const Region region{ax - 4, ay - 4, bx - ax + 40, 48};
        std::mt19937 random(25);
        std::vector<double> ms;
        x.pointTo(program.window(), ax, ay);
        for (int trial = 0; trial < kTrials; ++trial) {
            const Capture before = settled(x, program, region);
            pause(random);
            const auto start = Clock::now();
            if (trial % 2 == 0) {
                x.pointTo(program.window(), bx, by);
            } else {
                x.pointTo(program.window(), ax, ay);
            }
            if (const auto seen =
                    pollUntil(x, program, region, start, [&](const Capture& c) { return c.rgb != before.rgb; })) {
                ms.push_back(*seen);
            }
        }
        report(state, ms);
    }
}

// The shooter's rows at the bottom of the field, and where the shooter is among them: the
// middle of the pixels whose colours only the shooter shows there.
class ShooterWatch {
public:
    explicit ShooterWatch(const SpawnedWindow& program)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        program.windowPixel(0, 191, left, top);
        program.windowPixel(319, 199, right, bottom);
        region_ = {left, top, right - left + 1, bottom - top + 1};
        program.windowPixel(158, 192, shooterLeft_, top);
        program.windowPixel(166, 192, shooterRight_, top);
        shooterLeft_ -= left;
        shooterRight_ -= left;
    }

    const Region& region() const { return region_; }

    // Learns the shooter's colours from a picture with the shooter at its starting place.
    void learn(const Capture& shot)
    {
        std::vector<uint32_t> elsewhere;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const uint32_t colour = pack(shot, x, y);
                if (x >= shooterLeft_ - 8 && x < shooterRight_ + 8) {
                    if (x >= shooterLeft_ && x < shooterRight_) colours_.push_back(colour);
                } else {
                    elsewhere.push_back(colour);
                }
            }
        }
        std::sort(elsewhere.begin(), elsewhere.end());
        std::erase_if(colours_, [&](uint32_t c) { return std::binary_search(elsewhere.begin(), elsewhere.end(), c); });
        std::sort(colours_.begin(), colours_.end());
        colours_.erase(std::unique(colours_.begin(), colours_.end()), colours_.end());
    }
    bool learned() const { return !colours_.empty(); }

    // The shooter's middle in window pixels from the region's left, or NaN when not seen.
    double x(const Capture& shot) const
    {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (std::binary_search(colours_.begin(), colours_.end(), pack(shot, x, y))) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count == 0 ? std::nan("") : sum / count;
    }

private:
    static uint32_t pack(const Capture& shot, int x, int y)
    {
        const auto rgb = shot.at(x, y);
        return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    }

    Region region_;
    int shooterLeft_ = 0;
    int shooterRight_ = 0;
    std::vector<uint32_t> colours_;
};

void BM_MotionToShooterInPlay(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        XSession x;
        SpawnedWindow program(x, path, {"--mute", "--scale", "2"});
        try {
            program.startInvincibleGame();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        ShooterWatch watch(program);
        const Region& region = watch.region();
        // The shooter stands at its starting place until the mouse moves.
        watch.learn(x.capture(program.window(), region.x, region.y, region.width, region.height));
        if (!watch.learned()) {
            state.SkipWithError("the shooter was not found");
            return;
        }
        std::mt19937 random(25);
        std::vector<double> ms;
        for (int trial = 0; trial < kTrials; ++trial) {
            const double before = watch.x(settled(x, program, region));
            if (std::isnan(before)) continue;
            pause(random);
            // Towards the middle, so that the shooter never stands at a side.
            const int dx = before < region.width / 2.0 ? 24 : -24;
            const auto start = Clock::now();
            x.movePointerBy(dx, 0);
            if (const auto seen = pollUntil(x, program, region, start, [&](const Capture& c) {
                    const double now = watch.x(c);
                    return !std::isnan(now) && std::abs(now - before) >= 1.5;
                })) {
                ms.push_back(*seen);
            }
        }
        report(state, ms);
    }
}

const bool registered = [] {
    for (const auto& program : tangleroo::bench::programsUnderTest()) {
        benchmark::RegisterBenchmark(("BM_MotionToArrowAtTheMenu/" + program.name).c_str(), BM_MotionToArrowAtTheMenu,
                                     program.path)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_MotionToShooterInPlay/" + program.name).c_str(), BM_MotionToShooterInPlay,
                                     program.path)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
