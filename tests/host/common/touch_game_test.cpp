// The game played with the fingers and with the mouse, making the same moves at the same PC
// times: a tap on Play and a click there, a finger's sweeps and pointer motion of the same
// mickeys, a second finger and the left button. The game cannot tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/common/mouse_buttons.h"
#include "host/common/pointer_model.h"
#include "host/common/touch_model.h"
#include "pc/machine.h"
#include "shell/game.h"
#include "shell/program.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using host::PicturePoint;

constexpr int64_t kEpoch = 946728000;
constexpr PicturePoint kPlay{120.5 / 320, 188.5 / 200, true};
constexpr PicturePoint kBelow{0.5, 1.5, false};
constexpr double kTouchSensitivity = 1.5;

// What the player does, as each device does it.
class Player {
public:
    virtual ~Player() = default;
    virtual void press(pc::Machine& machine, const PicturePoint& at) = 0;
    virtual void release(pc::Machine& machine, const PicturePoint& at) = 0;
    // Motion of `mickeys` across while a game runs.
    virtual void sweep(pc::Machine& machine, int mickeys) = 0;
    virtual void fire(pc::Machine& machine, bool down) = 0;

    // The host's part at every step: the driver's cursor followed.
    void follow(pc::Machine& machine)
    {
        if (pointer.update(machine, 320, 200)) cursorChanged(machine);
    }

    host::MouseButtons buttons;
    host::PointerModel pointer{1.0, buttons, host::PointerStart::CursorShown};

protected:
    virtual void cursorChanged(pc::Machine& machine) = 0;
};

class Fingers final : public Player {
public:
    void press(pc::Machine& machine, const PicturePoint& at) override { touch.landed(machine, 1, 0, 0, at); }
    void release(pc::Machine& machine, const PicturePoint& at) override { touch.lifted(machine, 1, at); }
    void sweep(pc::Machine& machine, int mickeys) override
    {
        if (!steering) {
            touch.landed(machine, 2, x, 600, kBelow);
            steering = true;
        }
        x += mickeys / kTouchSensitivity;
        touch.moved(machine, 2, x, 600, kBelow);
    }
    void fire(pc::Machine& machine, bool down) override
    {
        if (down) {
            touch.landed(machine, 3, 50, 50, kBelow);
        } else {
            touch.lifted(machine, 3, kBelow);
        }
    }

private:
    void cursorChanged(pc::Machine& machine) override { touch.cursorChanged(machine); }

    host::TouchModel touch{host::TouchSettings{.sensitivity = kTouchSensitivity}, pointer, buttons};
    bool steering = false;
    double x = 200;
};

class Mouse final : public Player {
public:
    void press(pc::Machine& machine, const PicturePoint& at) override { pointer.button(machine, 0, true, at); }
    void release(pc::Machine& machine, const PicturePoint& at) override { pointer.button(machine, 0, false, at); }
    void sweep(pc::Machine& machine, int mickeys) override { pointer.motion(machine, mickeys, 0, kBelow); }
    void fire(pc::Machine& machine, bool down) override { pointer.button(machine, 0, down, kBelow); }

private:
    // The page's pointer lock, taken as the game hides the cursor.
    void cursorChanged(pc::Machine& machine) override { pointer.captureChanged(machine, !pointer.cursorShown()); }
};

struct Game {
    int status = 0;
    std::vector<std::string> dumps;
};

Game play(Player& player)
{
    tangleroo::testing::TestHost host(kEpoch);
    Game game;
    const auto at = [&](uint64_t ms, std::function<void(pc::Machine&)> action) {
        host.at(ms * 1000, [&player, action](pc::Machine& machine) {
            player.follow(machine);
            action(machine);
        });
    };
    at(1500, [&](pc::Machine& m) { player.press(m, kPlay); });
    at(1560, [&](pc::Machine& m) { player.release(m, kPlay); });
    // Sweeps to the right, to the left and back, firing through the middle one.
    const int sweeps[] = {9, -9, 9};
    uint64_t ms = 3000;
    for (const int mickeys : sweeps) {
        for (int step = 0; step < 40; ++step, ms += 40) {
            at(ms, [&player, mickeys](pc::Machine& m) { player.sweep(m, mickeys); });
        }
        at(ms, [&](pc::Machine&) { game.dumps.push_back(tangleroo::dumpGameState()); });
        if (mickeys < 0) at(ms - 1200, [&](pc::Machine& m) { player.fire(m, true); });
        if (mickeys < 0) at(ms, [&](pc::Machine& m) { player.fire(m, false); });
    }
    at(ms + 500, [&](pc::Machine& m) { m.pressKey({27, 0}); });
    at(ms + 3000, [&](pc::Machine&) { game.dumps.push_back(tangleroo::dumpGameState()); });
    pc::Machine machine(host);
    game.status = machine.run(tangleroo::gameMain);
    return game;
}

TEST(TouchGame, TheFingersAndTheMouseMakingTheSameMovesPlayTheSameGame)
{
    tangleroo::testing::CurrentScratchDirectory scratch;
    std::filesystem::copy_file(TANGLEROO_TITLE_PICTURE, scratch.path() / "tangl102.pic");
    Fingers fingers;
    Mouse mouse;
    const Game touched = play(fingers);
    const Game clicked = play(mouse);
    ASSERT_EQ(touched.dumps.size(), 4u);
    EXPECT_EQ(touched.status, clicked.status);
    EXPECT_EQ(touched.dumps, clicked.dumps);
    // And it was a game: the shooter went to the right wall and back, and its shots hit.
    EXPECT_NE(touched.dumps[0].find("\"shooterX\":312,"), std::string::npos) << "not at the right wall";
    EXPECT_EQ(touched.dumps[1].find("\"shooterX\":312,"), std::string::npos) << "still at the right wall";
    EXPECT_EQ(touched.dumps[1].find("\"score\":0,"), std::string::npos) << "nothing was hit";
}

}  // namespace
