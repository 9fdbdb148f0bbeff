// The soak: random headless games, one after another on each worker, for a given time, with
// the rules that must always hold checked in every dump the games leave. Each run of the
// program plays several games from the menu: random settings typed into the options screen,
// then random moves, button presses, keys and Escapes, with a dump and a screenshot after
// every stretch of play.
//
//   tangleroo_soak PROGRAM PICTURE SECONDS [WORKERS [SEED]]
//
// Prints the frames and the virtual minutes covered; exits 1 on the first broken rule or a
// run that did not end well (a sanitizer's report ends the program with a failure status).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "creatures/creature_tables.h"
#include "field/mushroom_field.h"
#include "host/common/posix/png_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kStretchesPerRun = 60;
// A run plays a few virtual minutes in seconds; one still going after this is hung.
constexpr std::chrono::seconds kRunDeadline{600};
// What runProgram returns besides the program's own status.
constexpr int kNotStarted = -1;
constexpr int kHung = -2;
constexpr int kStatusLineRows = 8;
// The shooter's top-left corner stays within these (the game's mouse ranges).
constexpr int kShooterLeft = 0;
constexpr int kShooterRight = 312;
constexpr int kShooterTop = 144;
constexpr int kShooterBottom = 192;
constexpr int kLargestMushroomKind = 5;

struct Totals {
    std::atomic<uint64_t> frames{0};
    std::atomic<uint64_t> virtualMs{0};
    std::atomic<uint64_t> runs{0};
    std::atomic<uint64_t> dumps{0};
    std::atomic<uint64_t> strayStatusPixels{0};
    std::atomic<bool> failed{false};
    std::mutex report;
};

struct OptionItem {
    int row;
    int low;
    int high;
};

// The options screen's number items: text row and the range it takes.
constexpr OptionItem kNumberItems[] = {
    {6, 1, 500}, {9, 1, 8},   {10, 0, 720}, {11, 0, 200}, {12, 0, 20}, {13, 0, 20},
    {14, 0, 20}, {15, 0, 20}, {16, 0, 10},  {17, 0, 10},  {18, 0, 10},
};

class ScriptWriter {
public:
    explicit ScriptWriter(std::mt19937_64& random) : random_(random) {}

    std::string script()
    {
        text_ << "wait 1000\n";
        for (int stretch = 0; stretch < kStretchesPerRun;) {
            const bool defaultRules = options();
            text_ << "click 120 188\nwait 1500\n";
            const int stretches = between(3, 15);
            for (int i = 0; i < stretches; ++i, ++stretch) play(stretch);
            // Out of the game and whatever follows it back to the menu: game over, and after
            // a game by the default rules the list with a name to enter, left by Escape (an
            // Escape at the menu would end the run).
            text_ << "key esc\nwait 500\nkey space\nwait 500\n";
            if (defaultRules) {
                text_ << "type AB" << between(0, 9) << "\nkey enter\nwait 200\nkey enter\nwait 200\nkey esc\n";
            }
            text_ << "wait 1000\n";
        }
        return text_.str();
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Whether the settings stay the default ones.
    bool options()
    {
        text_ << "click 40 188\nwait 500\n";
        const int changes = between(0, 5);
        for (int i = 0; i < changes; ++i) {
            const OptionItem& item = kNumberItems[between(0, std::size(kNumberItems) - 1)];
            text_ << "click 60 " << 8 * (item.row - 1) + 4 << "\nwait 200\ntype " << between(item.low, item.high)
                  << "\nkey enter\nwait 200\n";
        }
        if (changes > 0 && between(0, 3) == 0) text_ << "click 60 52\nwait 200\n";  // invincible on or off
        text_ << "click 40 188\nwait 1000\n";
        return changes == 0;
    }

    void play(int stretch)
    {
        const int actions = between(5, 40);
        for (int i = 0; i < actions; ++i) {
            switch (between(0, 9)) {
            case 0:
            case 1:
            case 2: text_ << "move " << between(-20, 340) << " " << between(130, 210) << "\n"; break;
            case 3: text_ << "nudge " << between(-60, 60) << " " << between(-60, 60) << "\n"; break;
            case 4: text_ << (between(0, 1) ? "press left\n" : "release left\n"); break;
            case 5:
                // The right button pauses and goes on; mostly pressed twice, so play goes on.
                text_ << "press right\nwait " << between(10, 100) << "\nrelease right\n";
                if (between(0, 3) != 0) text_ << "wait 50\npress right\nwait 30\nrelease right\n";
                break;
            case 6: {
                static constexpr const char* kKeys[] = {"a",     "x",    "0",  "9",  "space",
                                                        "enter", "hash", "up", "f1", "tab"};
                text_ << "key " << kKeys[between(0, std::size(kKeys) - 1)] << "\n";
                break;
            }
            case 7:
                if (between(0, 20) == 0) text_ << "key esc\n";
                break;
            default: break;
            }
            text_ << "wait " << between(5, 3000) << "\n";
        }
        text_ << "dump d" << stretch << ".json\nscreenshot s" << stretch << ".png\n";
    }

    std::mt19937_64& random_;
    std::ostringstream text_;
};

// Runs the program on the script in `directory`, its standard error kept there. The soak is
// multithreaded, so the child is started with posix_spawn: a forked copy that allocated
// before exec could deadlock on a lock another thread held at the fork. A run that outlives
// `deadline` is killed and counted as hung.
int runProgram(const std::string& program, const fs::path& directory, std::chrono::seconds deadline)
{
    const std::string log = (directory / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::string headless = "--headless";
    std::string script = "script.txt";
    std::string name = program;
    char* const arguments[] = {name.data(), headless.data(), script.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return kNotStarted;

    // Through syscall: glibc's own declaration lacks C linkage for C++ (glibc 2.36).
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    bool hung = false;
    if (watch >= 0) {
        pollfd ended{watch, POLLIN, 0};
        const int waited = poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(deadline).count()));
        close(watch);
        if (waited == 0) {
            hung = true;
            kill(child, SIGKILL);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (hung) return kHung;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The palette indexes of the screenshot's top rows; empty when there is none.
std::vector<uint8_t> statusLinePixels(const fs::path& path)
{
    try {
        host::PngImage image = host::readPng(path.string());
        if (!image.indexed) return {};
        image.indexes.resize(static_cast<size_t>(image.width) * kStatusLineRows);
        return image.indexes;
    } catch (const host::PngError&) {
        return {};
    }
}

class Checker {
public:
    Checker(const fs::path& directory, Totals& totals) : directory_(directory), totals_(totals) {}

    // Empty when every rule holds, else the first that does not.
    std::string check(int stretch)
    {
        const fs::path dumpPath = stretchFile("d", stretch, ".json");
        if (!fs::exists(dumpPath)) return {};
        std::ifstream in(dumpPath);
        const json dump = json::parse(in, nullptr, false);
        if (dump.is_discarded()) return "a dump that is not JSON";
        ++totals_.dumps;
        const json& game = dump["game"];
        lastMs_ = dump["ms"].get<uint64_t>();
        const uint64_t frames = game["frames"].get<uint64_t>();
        frames_ += frames >= lastFrames_ ? frames - lastFrames_ : frames;
        lastFrames_ = frames;

        const std::pair<const char*, int> tables[] = {
            {"spiders", tangleroo::kSpidersCapacity},
            {"bees", tangleroo::kBeesCapacity},
            {"mosquitoes", tangleroo::kMosquitoesCapacity},
            {"dragonflies", tangleroo::kDragonfliesCapacity},
            {"earwigs", tangleroo::kEarwigsCapacity},
            {"beetles", tangleroo::kBeetlesCapacity},
            {"worms", tangleroo::kWormsCapacity},
            {"millipedeSegments", tangleroo::kMillipedeSegmentsCapacity},
        };
        for (const auto& [name, capacity] : tables) {
            if (game[name].size() > static_cast<size_t>(capacity)) return std::string(name) + " beyond its table";
        }
        const int changes = game["fieldChangeCount"].get<int>();
        if (changes < 0 || changes > tangleroo::kFieldChangePlaces) return "field change count outside its table";
        for (const char kind : game["mushroomGrid"].get<std::string>()) {
            if (kind < '0' || kind > '0' + kLargestMushroomKind) return "a grid cell of a kind beyond 0..5";
        }
        const bool inGame = dump["videoMode"] == 0x13 && frames > 0 && game["lifeRunning"] != 0;
        if (inGame) {
            const int x = game["shooterX"].get<int>();
            const int y = game["shooterY"].get<int>();
            if (x < kShooterLeft || x > kShooterRight || y < kShooterTop || y > kShooterBottom) {
                return "the shooter outside its area";
            }
            countStrayStatusPixels(stretch);
        }
        return {};
    }

    void finish()
    {
        totals_.frames += frames_;
        totals_.virtualMs += lastMs_;
    }

private:
    // A stretch's file of one kind, "d3.json" or "s3.png". Appended piece by piece, since GCC 12
    // at -O3 takes `"d" + std::to_string(n)` for an overlapping copy (its bug 105651) and warns.
    fs::path stretchFile(const char* kind, int stretch, const char* extension) const
    {
        std::string name = kind;
        name += std::to_string(stretch);
        name += extension;
        return directory_ / name;
    }

    // The status line holds the score's digits (15), the texts (7), the spare shooters' icons
    // and black; anything else there is counted, not failed, for the shot and the creatures
    // may cross those rows in play.
    void countStrayStatusPixels(int stretch)
    {
        static const std::set<uint8_t> kStatusIndexes = {0, 7, 9, 11, 13, 15, 82, 84, 86, 88, 90, 92, 94};
        const std::vector<uint8_t> pixels = statusLinePixels(stretchFile("s", stretch, ".png"));
        for (const uint8_t index : pixels) {
            if (kStatusIndexes.count(index) == 0) ++totals_.strayStatusPixels;
        }
    }

    fs::path directory_;
    Totals& totals_;
    uint64_t frames_ = 0;
    uint64_t lastFrames_ = 0;
    uint64_t lastMs_ = 0;
};

void fail(Totals& totals, const std::string& what, const fs::path& directory)
{
    const std::lock_guard<std::mutex> lock(totals.report);
    if (totals.failed.exchange(true)) return;
    std::cerr << "soak: " << what << "; the run is kept in " << directory << "\n";
}

void worker(const std::string& program, const fs::path& picture, std::chrono::steady_clock::time_point end,
            uint64_t seed, Totals& totals)
{
    std::mt19937_64 random(seed);
    const fs::path base =
        fs::temp_directory_path() / ("tangleroo-soak-" + std::to_string(getpid()) + "-" + std::to_string(seed));
    while (std::chrono::steady_clock::now() < end && !totals.failed) {
        fs::remove_all(base);
        fs::create_directories(base);
        fs::copy_file(picture, base / "tangl102.pic");
        std::ofstream(base / "script.txt") << ScriptWriter(random).script();
        const int status = runProgram(program, base, kRunDeadline);
        ++totals.runs;
        if (status == kNotStarted) {
            fail(totals, "the program could not be started", base);
            return;
        }
        if (status == kHung) {
            fail(totals, "a run still going after " + std::to_string(kRunDeadline.count()) + " s was stopped", base);
            return;
        }
        if (status != 0) {
            fail(totals, "the program ended with status " + std::to_string(status), base);
            return;
        }
        Checker checker(base, totals);
        for (int stretch = 0; stretch < kStretchesPerRun; ++stretch) {
            const std::string broken = checker.check(stretch);
            if (!broken.empty()) {
                fail(totals, broken + " in d" + std::to_string(stretch) + ".json", base);
                return;
            }
        }
        checker.finish();
    }
    fs::remove_all(base);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: tangleroo_soak PROGRAM PICTURE SECONDS [WORKERS [SEED]]\n";
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const fs::path picture = fs::absolute(argv[2]);
    const int seconds = std::stoi(argv[3]);
    const int workers = argc > 4 ? std::max(1, std::stoi(argv[4])) : 1;
    const uint64_t seed = argc > 5 ? std::stoull(argv[5]) : std::random_device{}();
    std::cout << "soak: " << workers << " workers for " << seconds << " s, seed " << seed << std::endl;

    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back(worker, program, picture, end, seed + static_cast<uint64_t>(i), std::ref(totals));
    }
    for (std::thread& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("soak: %llu runs, %llu dumps checked, %llu frames, %.1f virtual minutes in %.0f s (%.0f frames/s)\n",
                static_cast<unsigned long long>(totals.runs.load()),
                static_cast<unsigned long long>(totals.dumps.load()),
                static_cast<unsigned long long>(totals.frames.load()), totals.virtualMs.load() / 60000.0, elapsed,
                totals.frames.load() / elapsed);
    std::printf("soak: %llu status-line pixels of other colours (the shot and creatures crossing it)\n",
                static_cast<unsigned long long>(totals.strayStatusPixels.load()));
    std::printf("soak: %s\n", totals.failed ? "FAILED" : "every rule held");
    std::fflush(stdout);
    return totals.failed ? 1 : 0;
}
