// The window and the online high-score table: a run that an earlier start left queued goes to
// the server as soon as the program starts, and a game played in the window with the default
// options goes when it ends, in the background; the server's answers reach the log, and the
// table holds both runs under the player's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/sdl/game_in_window.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/window_pictures.h"
#include "scores/high_score_file.h"
#include "scores/high_score_layout.h"
#include "server/scores_server.h"
#include "support/scratch_directory.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace tangleroo {
namespace {

using testing::kPatience;
using testing::waitUntil;
using testing::XSession;

// A list that no score enters, so that the key after the game over leads back to the menu.
std::string unbeatableHighScores()
{
    HighScoreTable table{};
    setDefaultHighScores(table);
    for (uint32_t& score : table.scores) score = UINT32_MAX;
    const HighScoreBytes bytes = encodeHighScores(table);
    return {bytes.begin(), bytes.end()};
}

// Waits until the window has presented `frames` new pictures: the game's pace, to play by.
void waitForFrames(XSession& x, testing::XWindow window, int frames)
{
    testing::Capture last = x.capture(window);
    for (int frame = 0; frame < frames; ++frame) {
        last = x.captureUntil(
            window, [&](const testing::Capture& c) { return c.width > 0 && c.rgb != last.rgb; }, kPatience);
    }
}

// How many runs the server has taken, as the log tells.
size_t answers(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("the online table took"); at != std::string::npos;
         at = log.find("the online table took", at + 1)) {
        ++count;
    }
    return count;
}

TEST(WindowScores, QueuedAndFreshRunsGoToTheOnlineTableInTheBackground)
{
    testing::ScratchDirectory scratch("tangleroo-window-scores");
    testing::ScoresServer server("sqlite:" + (scratch / "table.db").string());
    ASSERT_TRUE(server.started()) << server.errors();
    const testing::HonestRun queued = testing::recordRun(testing::shortGameScript());

    XSession x;
    testing::GameInWindow game(
        x,
        {"--scale", "2", "--mute", "--scores-server", "http://127.0.0.1:" + std::to_string(server.port()),
         "--scores-name", "WIN"},
        {}, {{"run/tangl.dat", unbeatableHighScores()}, {"data/tangleroo/submissions/1-1.demo", queued.recording}});
    ASSERT_TRUE(game.said("the online table took a score of " + std::to_string(queued.scores.at(0)) + " at rank 1"))
        << game.errors() << server.errors();

    const auto started = x.waitForWindow("Tangleroo", kPatience, testing::showsWholeTitle);
    ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
    const auto window = started.window;
    const testing::Capture& menu = started.first;
    const auto [playX, playY] = testing::windowPixel(host::sdl::pictureRect(menu.width, menu.height), 120, 188);
    x.pointTo(window, playX, playY);
    const testing::Screenshot pointed = testing::withArrow(testing::headlessTitle(), 120, 188);
    ASSERT_TRUE(testing::showsExactly(
        x.captureUntil(
            window, [&](const testing::Capture& c) { return testing::showsExactly(c, pointed); }, kPatience),
        pointed));
    x.click(1);
    // SDL holds the pointer itself while it sees a button down, so the grab alone may be the
    // click's: the title must be gone too.
    ASSERT_TRUE(waitUntil([&] { return x.pointerGrabbed() && !testing::showsWholeTitle(x.capture(window)); }))
        << "the game did not start";
    // Firing while sweeping chips mushrooms, so that the game scores.
    x.button(1, true);
    for (int sweep = 0; sweep < 8; ++sweep) {
        x.movePointerBy(sweep % 2 == 0 ? -60 : 60, 0);
        waitForFrames(x, window, 15);
    }
    x.button(1, false);
    x.tap("Escape");
    x.tap("space");
    ASSERT_TRUE(waitUntil([&] { return answers(game.errors()) == 2; })) << game.errors() << server.errors();
    x.requestClose(window);
    EXPECT_EQ(game.wait(), 0) << game.errors();

    auto http = server.client();
    const testing::Answer table = testing::getJson(http, "/api/table");
    ASSERT_EQ(table.body["total"], 2) << table.body << game.errors();
    for (const auto& entry : table.body["entries"]) EXPECT_EQ(entry["name"], "WIN");
}

}  // namespace
}  // namespace tangleroo
