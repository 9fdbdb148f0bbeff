// A playfield on which every pixel can be told apart, for the tests of the creatures: on the
// game stage, the background buffer holds a pattern without a single 0 in it and the screen
// shows it, and the status line holds a pattern of its own. The tests run on the PC that is
// current.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/game_stage.h"

namespace tangleroo::testing {

// A screen box, in pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class CreatureTest : public GameStage {
protected:
    void SetUp() override;

    static uint8_t backgroundPixel(int x, int y);
    static uint8_t statusPixel(int x, int y);
    static uint8_t screenPixel(int x, int y);

    // Every pixel of the screen outside the boxes shows what it showed after set-up: the
    // background pattern in rows 8..199, the status pattern in rows 0..7.
    static ::testing::AssertionResult untouchedOutside(const std::vector<Box>& boxes);
    static ::testing::AssertionResult untouched() { return untouchedOutside({}); }
    // The image drawn at (x, y) by the figure convention, within rows 8..199 and columns
    // 0..319: its non-zero bytes, and the background where a byte is 0.
    static ::testing::AssertionResult showsImage(int x, int y, const uint8_t* image, int width, int height);
};

}  // namespace tangleroo::testing
