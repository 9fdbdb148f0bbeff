// A playfield on which every pixel can be told apart, for the tests of the creatures: the
// background buffer holds a pattern without a single 0 in it and the screen shows it, the
// status line holds a pattern of its own, and the world, the settings, the grid and the
// queue start from their load-time values. The tests run on the PC that is current.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/mushroom_field.h"

namespace tangleroo::testing {

// A screen box, in pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class CreatureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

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

    // The changes waiting in the queue, oldest first.
    static std::vector<FieldChange> queuedChanges();
    // The frequency the program last asked the speaker for; 0 while silent.
    static unsigned speakerHz();
};

}  // namespace tangleroo::testing
