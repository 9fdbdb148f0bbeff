// In-process runs of single creatures: a PC made current in graphics mode, the game's
// shared state back at its load-time values with an empty grid, and a background buffer
// painted in indexes 224..254, which no creature image uses and none of which is 0, so
// that every pixel a figure draws, lets through or leaves behind can be told apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "pc/machine.h"
#include "support/test_host.h"

namespace tangleroo::testing::sandbox {

constexpr int64_t kEpochSeconds = 946728000;

class Sandbox {
public:
    explicit Sandbox(int64_t epochSeconds = kEpochSeconds);

    // Runs `body` with the machine current, the state reset and the screen showing the
    // painted background.
    void run(const std::function<void()>& body);

    TestHost& host() { return host_; }
    pc::Machine& machine() { return machine_; }

private:
    TestHost host_;
    pc::Machine machine_;
};

uint8_t backgroundAt(int x, int y);

// The screen as a test expects it, built with the drawing convention: everything cut to
// the 320 x 200 screen.
class ExpectedScreen {
public:
    static ExpectedScreen background();
    static ExpectedScreen filled(uint8_t index);
    static ExpectedScreen current();

    // Puts the same picture on the real screen, for tests that start from it.
    void show() const;
    ExpectedScreen& restore(int x, int y, int width, int height);
    ExpectedScreen& draw(int x, int y, const uint8_t* image, int width, int height);

    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
};

// Compares the real screen with the expectation and names the first pixels that differ.
::testing::AssertionResult screenIs(const ExpectedScreen& expected);

}  // namespace tangleroo::testing::sandbox
