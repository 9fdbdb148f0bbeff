// The high-score list's name entry in a real window on the test's own Xvfb: the text modes'
// hardware cursor shows a blinking underline under the place the next letter takes, and
// closing the window (or a SIGTERM) in the middle of the entry keeps the row as typed.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <fstream>
#include <functional>

#include "host/sdl/picture_layout.h"
#include "host/sdl/window_run.h"
#include "pc/font.h"
#include "scores/high_score_file.h"
#include "scores/high_score_layout.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "support/wait.h"
#include "support/window/x_session.h"
#include "world/world_state.h"

namespace {

using namespace std::chrono_literals;
using tangleroo::testing::Capture;
using tangleroo::testing::kPatience;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;
using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kRed = {170, 0, 0};
constexpr Rgb kLightGrey = {170, 170, 170};

// The list's third row is the new one: its name is at column 5 of screen row 6, its date at 32.
constexpr int kNameColumn = 5;
constexpr int kNameRow = 6;
constexpr int kDateColumn = 32;

int nameEntry()
{
    using namespace tangleroo;
    setDefaultHighScores(highScores);
    highScores.scores[0] = 5000;
    highScores.scores[1] = 3000;
    world.score = 1234;
    world.level = 3;
    enterHighScore(findHighScorePlace());
    return 0;
}

// The colour the window shows at the middle of picture pixel (x, y) of the 320 x 200 mode.
Rgb shownAt(const Capture& shot, int x, int y)
{
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    return shot.at(rect.x + (2 * x + 1) * rect.width / 640, rect.y + (2 * y + 1) * rect.height / 400);
}

Rgb cellPixel(const Capture& shot, int column, int row, int x, int line)
{
    return shownAt(shot, (column - 1) * 8 + x, (row - 1) * 8 + line);
}

// The cell (from 1) of the new row with its last two scan lines all red: no character of the
// font fills a whole line there, so that is the underline.
bool underlined(const Capture& shot, int column)
{
    if (shot.width == 0) return false;
    for (int line = 6; line < 8; ++line) {
        for (int x = 0; x < 8; ++x) {
            if (cellPixel(shot, column, kNameRow, x, line) != kRed) return false;
        }
    }
    return true;
}

// The cell showing `code` with no underline: what the glyph leaves clear on its last two scan
// lines is the row's light grey.
bool plain(const Capture& shot, int column, uint8_t code)
{
    if (shot.width == 0) return false;
    for (int line = 6; line < 8; ++line) {
        const uint8_t bits = pc::fontGlyph(code)[line];
        for (int x = 0; x < 8; ++x) {
            if ((bits & (0x80 >> x)) == 0 && cellPixel(shot, column, kNameRow, x, line) != kLightGrey) return false;
        }
    }
    return true;
}

TEST(WindowTextCursor, NameEntryUnderlinesThePlaceTheNextLetterTakes)
{
    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    WindowRun run(setup, nameEntry);
    // The three places are spaces: the underline is under the first, and it blinks.
    const auto started = x.waitForWindow("Tangleroo", kPatience, [](const Capture& c) {
        return underlined(c, kNameColumn) && plain(c, kNameColumn + 1, ' ');
    });
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    Capture shot = x.captureUntil(
        window, [](const Capture& c) { return plain(c, kNameColumn, ' '); }, 5s);
    EXPECT_TRUE(plain(shot, kNameColumn, ' ')) << "the cursor does not blink";

    // One letter: it takes the first place, and the underline moves under the second.
    x.tap("k");
    shot = x.captureUntil(
        window, [](const Capture& c) { return underlined(c, kNameColumn + 1) && plain(c, kNameColumn, 'k'); }, 5s);
    EXPECT_TRUE(underlined(shot, kNameColumn + 1));
    EXPECT_TRUE(plain(shot, kNameColumn, 'k'));

    // Enter goes on to the date, the underline with it; the second Enter saves the row and
    // shows the hint on the bottom row in white on red. (Each key waits for the one before to
    // show: X gives a release and a press of the same key at one instant as a held key's
    // repeat, which the window drops.)
    x.tap("Return");
    shot = x.captureUntil(
        window, [](const Capture& c) { return underlined(c, kDateColumn); }, 5s);
    EXPECT_TRUE(underlined(shot, kDateColumn));
    x.tap("Return");
    shot = x.captureUntil(
        window, [](const Capture& c) { return c.width > 0 && cellPixel(c, 5, 25, 0, 7) == kRed; }, 5s);
    x.tap("Escape");
    EXPECT_EQ(run.wait(5s), 0) << run.errors();
    std::ifstream file(run.directory() / tangleroo::kHighScoreFileName, std::ios::binary);
    tangleroo::HighScoreBytes bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_STREQ(tangleroo::decodeHighScores(bytes).names[2], "k  ");
}

TEST(WindowTextCursor, ClosingTheWindowOrATermSignalDuringTheEntrySavesTheRowAsTyped)
{
    // As if Enter had ended both fields: the date stays the one the entry wrote.
    const std::function<void(XSession&, XWindow, WindowRun&)> closers[] = {
        [](XSession& x, XWindow window, WindowRun&) { x.requestClose(window); },
        [](XSession&, XWindow, WindowRun& run) { ASSERT_EQ(::kill(run.pid(), SIGTERM), 0); },
    };
    for (const auto& close : closers) {
        SCOPED_TRACE(&close == &closers[0] ? "closed" : "SIGTERM");
        XSession x;
        WindowRunSetup setup;
        setup.display = x.displayName();
        setup.options.scale = 2;
        setup.options.mute = true;
        WindowRun run(setup, nameEntry);
        const auto started =
            x.waitForWindow("Tangleroo", kPatience, [](const Capture& c) { return underlined(c, kNameColumn); });
        ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
        const XWindow window = started.window;
        x.tap("k");
        const Capture typed = x.captureUntil(
            window, [](const Capture& c) { return underlined(c, kNameColumn + 1) && plain(c, kNameColumn, 'k'); }, 5s);
        ASSERT_TRUE(plain(typed, kNameColumn, 'k'));
        close(x, window, run);
        EXPECT_EQ(run.wait(10s), 0) << run.errors();
        std::ifstream file(run.directory() / tangleroo::kHighScoreFileName, std::ios::binary);
        tangleroo::HighScoreBytes bytes{};
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const tangleroo::HighScoreTable saved = tangleroo::decodeHighScores(bytes);
        EXPECT_STREQ(saved.names[2], "k  ");
        EXPECT_EQ(saved.scores[2], 1234u);
    }
}

}  // namespace
