// The stage of every in-process test of game code: the game's globals as the program loads
// them before and after each test (by the program's own reset), and a PC of the test's own,
// made current while the test's body runs as the program. Tests that need no host run their
// body on the PC that is current outside a run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "field/mushroom_field.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace tangleroo::testing {

class GameStage : public ::testing::Test {
protected:
    // Starts from the globals at load, with no creature taking part and no mushroom sown, so
    // that only the parts under test act in a frame.
    void SetUp() override;
    // Leaves no game behind for the tests that follow.
    void TearDown() override;

    // Runs `body` as the program: first mode 13h, the game palette and an empty field (the
    // player area painted), as a game starts.
    void play(const std::function<void()>& body);
    // Runs `body` as the program on the PC as it is at start (text mode, nothing set up).
    void runProgram(const std::function<void()>& body);

    // Queues one change and applies it, as a frame does.
    static void placeMushroom(int column, int row, uint8_t kind);
    // The mouse pointer over screen pixel (x, y), within the ranges in force.
    void pointMouseAt(int x, int y) { machine.pointMouseAt(x, y); }
    void holdButton(int button, bool down) { machine.setMouseButton(button, down); }

    uint8_t screenPixel(int x, int y) const { return machine.video().vga()[y * 320 + x]; }
    static uint8_t backgroundPixel(int x, int y);
    // The 8 x 8 box at (x, y) of the screen, row by row.
    std::vector<uint8_t> screenBox(int x, int y, int width = 8, int height = 8) const;

    // True when the text cells from (column, row), numbered from 1, show `text` as the console
    // draws it in mode 13h: the font's set bits in a colour, the rest index 0.
    bool textShows(int column, int row, const std::string& text) const;

    // The frequencies asked of the speaker, in order, 0 for silence.
    std::vector<unsigned> speakerRequests() const;
    // The frequency the current PC's speaker sounds; 0 while it is silent.
    static unsigned speakerHz();
    // The changes waiting in the field's queue, oldest first.
    static std::vector<FieldChange> queuedChanges();

    TestHost host;
    pc::Machine machine{host};
};

}  // namespace tangleroo::testing
