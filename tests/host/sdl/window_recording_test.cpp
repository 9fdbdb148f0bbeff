// A game played in the window with real X input and recorded, then replayed headless: the
// replay must end in the state the window ended in, and so must the part recorded with the
// record key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "host/sdl/picture_layout.h"
#include "host/sdl/window_pictures.h"
#include "pc/recording_format.h"
#include "scores/high_score_file.h"
#include "scores/high_score_layout.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace tangleroo {
namespace {

using testing::Capture;
using testing::kPatience;
using testing::Process;
using testing::readFile;
using testing::runTangleroo;
using testing::waitUntil;
using testing::XSession;
using testing::XWindow;
namespace fs = std::filesystem;

// The program in the window with `args`, in `directory`, on `display`.
std::unique_ptr<Process> startWindow(const fs::path& directory, const std::string& display,
                                     const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE, "--scale", "2", "--mute"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The desktop's message bus, which SDL opens, keeps a buffer to the end; in the sanitizer
    // build that is not the program's leak.
    const fs::path suppressions = directory / "leaks.supp";
    testing::writeFile(suppressions, "leak:libdbus-1.so\n");
    return std::make_unique<Process>(
        testing::ProcessSetup{.args = argv,
                              .directory = directory,
                              .environment = {{"DISPLAY", display},
                                              {"SDL_AUDIODRIVER", "dummy"},
                                              {"LSAN_OPTIONS", "suppressions=" + suppressions.string()},
                                              {"XDG_CONFIG_HOME", (directory / "config").string()},
                                              {"XDG_DATA_HOME", (directory / "data").string()}}});
}

// A list that no score enters, so that the key after the game over leads straight back to
// the menu, whatever the game scored.
std::string unbeatableHighScores()
{
    HighScoreTable table{};
    setDefaultHighScores(table);
    for (uint32_t& score : table.scores) score = UINT32_MAX;
    const HighScoreBytes bytes = encodeHighScores(table);
    return {bytes.begin(), bytes.end()};
}

// A hash of the window's pixels over picture pixels [x0, x1) x [y0, y1).
uint64_t regionHash(const Capture& shot, int x0, int y0, int x1, int y1)
{
    if (shot.width == 0) return 0;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    uint64_t hash = 1469598103934665603u;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto [wx, wy] = testing::windowPixel(rect, x, y);
            for (const uint8_t channel : shot.at(wx, wy)) hash = (hash ^ channel) * 1099511628211u;
        }
    }
    return hash;
}

// The status line's spare shooters (picture pixels 88 to 151 of its first eight rows): one
// goes at each shooter lost.
uint64_t spareShooters(const Capture& shot) { return regionHash(shot, 88, 0, 152, 8); }

// Waits until the window has presented `frames` new pictures: the game's pace, to play by.
void waitForFrames(XSession& x, XWindow window, int frames)
{
    Capture last = x.capture(window);
    for (int frame = 0; frame < frames; ++frame) {
        last = x.captureUntil(
            window, [&](const Capture& c) { return c.width > 0 && c.rgb != last.rgb; }, kPatience);
    }
}

// Waits until the program has taken an input since the journal was `size` bytes long: the
// recording is written as the program reads its input.
void waitForJournal(const fs::path& journal, uintmax_t size)
{
    std::error_code ignored;
    EXPECT_TRUE(waitUntil([&] { return fs::file_size(journal, ignored) > size; })) << "the program took no input";
}

uintmax_t sizeOf(const fs::path& file)
{
    std::error_code ignored;
    const uintmax_t size = fs::file_size(file, ignored);
    return ignored ? 0 : size;
}

TEST(WindowRecording, AGamePlayedInTheWindowReplaysHeadlessToTheSameState)
{
    XSession x;
    testing::ScratchDirectory scratch("tangleroo-window-recording");
    const fs::path& directory = scratch.path();
    fs::copy_file(TANGLEROO_TITLE_PICTURE, directory / "tangl102.pic");
    testing::writeFile(directory / "tangl.dat", unbeatableHighScores());
    const fs::path journal = directory / "window.demo";
    auto program = startWindow(directory, x.displayName(), {"--record", "window.demo"});
    const auto started = x.waitForWindow("Tangleroo", kPatience);
    ASSERT_TRUE(started) << started.trouble << "\n" << program->errors();
    const XWindow window = started.window;

    // The record key in the menu; then Play, clicked once the menu shows its arrow there.
    x.tap("F12", {"Control_L"});
    ASSERT_TRUE(waitUntil([&] {
        return program->errors().find("recording to tangleroo-0001.demo") != std::string::npos;
    })) << program->errors();
    const Capture menu = x.captureUntil(window, testing::showsWholeTitle, kPatience);
    ASSERT_TRUE(testing::showsWholeTitle(menu));
    const auto [playX, playY] = testing::windowPixel(host::sdl::pictureRect(menu.width, menu.height), 120, 188);
    x.pointTo(window, playX, playY);
    const testing::Screenshot pointed = testing::withArrow(testing::headlessTitle(), 120, 188);
    ASSERT_TRUE(testing::showsExactly(
        x.captureUntil(
            window, [&](const Capture& c) { return testing::showsExactly(c, pointed); }, kPatience),
        pointed));
    x.click(1);
    // The game hides the arrow, and the window takes the pointer.
    // SDL holds the pointer itself while it sees a button down, so the grab alone may be the
    // click's: the title must be gone too.
    ASSERT_TRUE(waitUntil([&] { return x.pointerGrabbed() && !testing::showsWholeTitle(x.capture(window)); }))
        << "the game did not start";

    // Sweeps while firing, at the game's own pace.
    x.button(1, true);
    for (int sweep = 0; sweep < 6; ++sweep) {
        for (const auto& [dx, dy] : {std::pair{-60, 0}, std::pair{60, -5}}) {
            const uintmax_t before = sizeOf(journal);
            x.movePointerBy(dx, dy);
            waitForJournal(journal, before);
            waitForFrames(x, window, 20);
        }
    }
    x.button(1, false);
    // The right button pauses the game and a second press goes on; each press is let go only
    // once the program has taken it, so that the game sees it down.
    for (int press = 0; press < 2; ++press) {
        const uintmax_t before = sizeOf(journal);
        x.button(3, true);
        waitForJournal(journal, before);
        x.button(3, false);
    }
    waitForFrames(x, window, 2);

    // Standing still under the millipede and the spider until a shooter is lost.
    const uint64_t spares = spareShooters(x.capture(window));
    EXPECT_TRUE(waitUntil([&] { return spareShooters(x.capture(window)) != spares; })) << "no shooter was lost";
    x.tap("F12", {"Control_L"});
    EXPECT_TRUE(waitUntil([&] { return program->errors().find("recording saved") != std::string::npos; }))
        << program->errors();
    // Escape ends the game, which then waits for a key; the next key leads back to the menu,
    // where the arrow is shown again and the window lets the pointer go. The recording then
    // ends after the game over, however far behind its input the program runs.
    x.tap("Escape");
    x.tap("space");
    EXPECT_TRUE(waitUntil([&] { return !x.pointerGrabbed(); })) << "the menu did not come back";
    x.requestClose(window);
    ASSERT_EQ(program->wait(), 0) << program->errors();

    for (const char* demo : {"window.demo", "tangleroo-0001.demo"}) {
        const auto replay = runTangleroo({"--headless", "--replay", demo, "--verify"}, directory);
        EXPECT_EQ(replay.exitStatus, 0) << demo << ": " << replay.stderrText;
    }

    // The replay's state where the window closed, at the menu after the game over: a death,
    // and no life running.
    const std::string bytes = readFile(directory / "window.demo");
    const auto parsed =
        pc::recording::parseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.recording && parsed.recording->trailer) << parsed.error;
    testing::writeFile(
        directory / "look.script",
        "replay window.demo\nwait " + std::to_string(parsed.recording->trailer->finalUs / 1000) + "\ndump end.json\n");
    const auto look = runTangleroo({"--headless", "look.script"}, directory);
    ASSERT_EQ(look.exitStatus, 0) << look.stderrText;
    const auto end = nlohmann::json::parse(readFile(directory / "end.json"));
    EXPECT_LT(end["game"]["playersLeft"].get<int>(), 8);
    EXPECT_EQ(end["game"]["lifeRunning"], 0);

    // Watched in the window, fast: unseen up to the mark, then to the recording's end, where
    // the window says so and waits for Esc.
    const auto watch =
        startWindow(directory, x.displayName(), {"--replay", "tangleroo-0001.demo", "--replay-speed", "8"});
    EXPECT_TRUE(waitUntil([&] { return watch->errors().find("the replay has ended") != std::string::npos; }))
        << watch->errors();
    const auto watched = x.waitForWindow("Tangleroo", kPatience);
    ASSERT_TRUE(watched) << watched.trouble << "\n" << watch->errors();
    x.tap("Escape");
    EXPECT_EQ(watch->wait(), 0) << watch->errors();
}

}  // namespace
}  // namespace tangleroo
