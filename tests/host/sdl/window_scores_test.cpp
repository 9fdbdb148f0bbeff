// The window and the online high-score table: a run that an earlier start left queued goes to
// the server as soon as the program starts, and a game played in the window with the default
// options goes when it ends, in the background; the server's answers reach the log, and the
// table holds both runs under the player's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

// Clicks Play on the menu `menu` shows, once the arrow is on it; true once the game has begun.
bool startGame(XSession& x, testing::XWindow window, const testing::Capture& menu)
{
    const auto [playX, playY] = testing::windowPixel(host::sdl::pictureRect(menu.width, menu.height), 120, 188);
    x.pointTo(window, playX, playY);
    const testing::Screenshot pointed = testing::withArrow(testing::headlessTitle(), 120, 188);
    if (!testing::showsExactly(
            x.captureUntil(
                window, [&](const testing::Capture& c) { return testing::showsExactly(c, pointed); }, kPatience),
            pointed)) {
        return false;
    }
    x.click(1);
    // SDL holds the pointer itself while it sees a button down, so the grab alone may be the
    // click's: the title must be gone too.
    return waitUntil([&] { return x.pointerGrabbed() && !testing::showsWholeTitle(x.capture(window)); });
}

// An online table of the test's own on 127.0.0.1 that holds its answer to the first run until
// the test lets it go, and refuses any other at once.
class HeldAnswerServer {
public:
    HeldAnswerServer()
    {
        server_.Post("/api/runs", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock guard(lock_);
            if (asked_) {
                response.status = 400;
                return;
            }
            asked_ = true;
            changed_.notify_all();
            changed_.wait_for(guard, kPatience, [this] { return released_; });
            response.status = 201;
            response.set_content(R"({"entries": [{"score": 7, "rank": 1}]})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~HeldAnswerServer()
    {
        release();
        // A stop that comes before the server serves would be lost.
        waitUntil([&] { return server_.is_running(); });
        server_.stop();
        thread_.join();
    }
    HeldAnswerServer(const HeldAnswerServer&) = delete;
    HeldAnswerServer& operator=(const HeldAnswerServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Waits until the first run has come.
    bool asked()
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, kPatience, [this] { return asked_; });
    }
    void release()
    {
        {
            std::lock_guard guard(lock_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool released_ = false;
    std::thread thread_;
};

// At the end of a game the program waits for a key; once the window shows its hint there,
// nothing but the desktop's events would end its wait. The server's answer, coming then, is
// told all the same, with no move of the player's.
TEST(WindowScores, AnAnswerThatComesWhileTheProgramWaitsForAKeyIsToldAtOnce)
{
    HeldAnswerServer server;
    XSession x;
    testing::GameInWindow game(
        x, {"--scale", "2", "--mute", "--scores-server", server.url()}, {},
        {{"run/tangl.dat", unbeatableHighScores()}, {"data/tangleroo/submissions/1-1.demo", "a run"}});
    ASSERT_TRUE(server.asked()) << game.errors();
    const auto started = x.waitForWindow("Tangleroo", kPatience, testing::showsWholeTitle);
    ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
    ASSERT_TRUE(startGame(x, started.window, started.first)) << "the game did not start\n" << game.errors();
    x.tap("Escape");
    const auto hinted = [](const testing::Capture& c) { return testing::boxIn(c, testing::Band::Bottom); };
    ASSERT_TRUE(hinted(x.captureUntil(started.window, hinted, kPatience))) << game.errors();
    server.release();
    EXPECT_TRUE(game.said("the online table took a score of 7 at rank 1")) << game.errors();
    x.requestClose(started.window);
    EXPECT_EQ(game.wait(), 0) << game.errors();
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
    ASSERT_TRUE(startGame(x, window, menu)) << "the game did not start";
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
