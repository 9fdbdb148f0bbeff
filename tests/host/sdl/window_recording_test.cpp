// A game played in the window with real X input and recorded, then replayed headless: the
// replay must end in the state the window ended in, and so must the part recorded with the
// record key.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pc/recording_format.h"
#include "support/scenario.h"
#include "support/temporary_directory.h"
#include "support/window/x_session.h"

namespace tangleroo {
namespace {

using namespace std::chrono_literals;
using testing::runTangleroo;
using testing::XSession;
using testing::XWindow;
namespace fs = std::filesystem;

// The program in the window with `args`, in `directory`, on `display`.
pid_t startWindow(const fs::path& directory, const std::string& display, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE, "--scale", "2", "--mute"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The desktop's message bus, which SDL opens, keeps a buffer to the end; in the
        // sanitizer build that is not the program's leak.
        const fs::path suppressions = directory / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str(), 1);
        const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    return child;
}

int waitForExit(pid_t child, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// Escape ends the game, which then waits for a key with its picture standing still. On a
// loaded machine the program may be seconds behind, so rather than a fixed pause the test
// waits until the picture has not changed for two seconds (longer than any of the game's own
// still moments, a death's tune included), or half a minute has passed.
void waitUntilStill(XSession& x, XWindow window)
{
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    std::vector<uint8_t> last = x.capture(window).rgb;
    auto stillSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < giveUp && std::chrono::steady_clock::now() - stillSince < 2s) {
        std::this_thread::sleep_for(250ms);
        std::vector<uint8_t> now = x.capture(window).rgb;
        if (now != last) {
            last = std::move(now);
            stillSince = std::chrono::steady_clock::now();
        }
    }
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowRecording, AGamePlayedInTheWindowReplaysHeadlessToTheSameState)
{
    XSession x;
    const fs::path directory = testing::makeTemporaryDirectory("tangleroo-window-recording");
    fs::copy_file(TANGLEROO_TITLE_PICTURE, directory / "tangl102.pic");
    const pid_t child = startWindow(directory, x.displayName(), {"--record", "window.demo"});
    const auto window = x.findWindow("Tangleroo", 10s);
    ASSERT_NE(window, 0u) << readFile(directory / "err.txt");
    x.focus(window);
    std::this_thread::sleep_for(1500ms);

    // The record key in the menu, while the program waits for input; then the game.
    x.tap("F12", {"Control_L"});
    x.pointTo(window, 240, 451);
    x.click(1);
    std::this_thread::sleep_for(1s);
    x.button(1, true);
    for (int sweep = 0; sweep < 6; ++sweep) {
        x.movePointerBy(-60, 0);
        std::this_thread::sleep_for(400ms);
        x.movePointerBy(60, -5);
        std::this_thread::sleep_for(400ms);
    }
    x.button(1, false);
    x.click(3);
    std::this_thread::sleep_for(1s);
    x.click(3);
    // Standing still under the millipede and the spider until a shooter is lost.
    std::this_thread::sleep_for(10s);
    x.tap("F12", {"Control_L"});
    x.tap("Escape");
    waitUntilStill(x, window);
    x.requestClose(window);
    ASSERT_EQ(waitForExit(child, 20s), 0) << readFile(directory / "err.txt");
    EXPECT_THAT(readFile(directory / "err.txt"), ::testing::HasSubstr("recording to tangleroo-0001.demo"));

    for (const char* demo : {"window.demo", "tangleroo-0001.demo"}) {
        const auto replay = runTangleroo({"--headless", "--replay", demo, "--verify"}, directory);
        EXPECT_EQ(replay.exitStatus, 0) << demo << ": " << replay.stderrText;
    }

    // The replay's state where the window closed: the game over, after a death.
    const std::string bytes = readFile(directory / "window.demo");
    const auto parsed =
        pc::recording::parseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.recording && parsed.recording->trailer) << parsed.error;
    std::ofstream(directory / "look.script")
        << "replay window.demo\nwait " << parsed.recording->trailer->finalUs / 1000 << "\ndump end.json\n";
    const auto look = runTangleroo({"--headless", "look.script"}, directory);
    ASSERT_EQ(look.exitStatus, 0) << look.stderrText;
    const auto end = nlohmann::json::parse(readFile(directory / "end.json"));
    EXPECT_LT(end["game"]["playersLeft"].get<int>(), 8);
    EXPECT_EQ(end["game"]["lifeRunning"], 0);

    // Watched in the window, fast: unseen up to the mark, then to the recording's end, where
    // the window closes by itself.
    const pid_t watch =
        startWindow(directory, x.displayName(), {"--replay", "tangleroo-0001.demo", "--replay-speed", "8"});
    EXPECT_EQ(waitForExit(watch, 30s), 0) << readFile(directory / "err.txt");
    fs::remove_all(directory);
}

}  // namespace
}  // namespace tangleroo
