// The program as a player starts it, for the benchmarks that compare two builds side by side
// in one run: this build's program and, when TANGLEROO_BASELINE names another build's, that
// one too, each in its own process with a window on the benchmark's Xvfb and a fresh
// directory with the title picture, measured from outside (its pixels, /proc).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/window/x_session.h"

namespace tangleroo::bench {

// The programs to compare: {"current", this build's (or TANGLEROO_PROGRAM's, such as a
// release build of it)}, then {"baseline", TANGLEROO_BASELINE} when that is set.
struct ProgramUnderTest {
    std::string name;
    std::string path;
};
std::vector<ProgramUnderTest> programsUnderTest();

class SpawnedWindow {
public:
    // Starts `program` with `args` on `x`'s display (the environment otherwise this
    // process's), and waits until its window shows the title picture and has the focus;
    // throws std::runtime_error when it does not.
    SpawnedWindow(testing::XSession& x, const std::string& program, const std::vector<std::string>& args);
    ~SpawnedWindow();
    SpawnedWindow(const SpawnedWindow&) = delete;
    SpawnedWindow& operator=(const SpawnedWindow&) = delete;

    testing::XWindow window() const { return window_; }
    pid_t pid() const { return child_; }
    // The window's pixel in the middle of picture pixel (x, y) of 320 x 200.
    void windowPixel(int x, int y, int& windowX, int& windowY) const;
    // Clicks picture pixel (x, y) with the left button, after a moment on it.
    void click(int x, int y);
    // From the main menu: invincibility on the options screen, so that a game lasts, then
    // Play; returns once the game holds the pointer.
    void startInvincibleGame();

private:
    testing::XSession& x_;
    std::filesystem::path directory_;
    pid_t child_ = -1;
    testing::XWindow window_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The processor time that process `pid` has taken so far, in seconds (user and system).
double processCpuSeconds(pid_t pid);

}  // namespace tangleroo::bench
