// The built program in a window on a test's own Xvfb, started as a player starts it, in a
// directory that holds the title picture, with settings and data directories of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/window/x_session.h"

namespace tangleroo::testing {

class GameInWindow {
public:
    GameInWindow(const XSession& x, const std::vector<std::string>& args, const std::string& settings = {});
    ~GameInWindow();
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;

    std::filesystem::path configFile() const { return root_ / "config" / "tangleroo" / "tangleroo.conf"; }
    std::string settings() const;
    std::string errors() const;

    // Waits for the program to end: its exit status, or -1 when it outlasted `timeout`.
    int wait(std::chrono::milliseconds timeout);
    // Waits until the settings file holds `line`.
    bool settingsHold(const std::string& line) const;
    // Waits until the program has said `text` on its standard error.
    bool said(const std::string& text, std::chrono::milliseconds timeout) const;

private:
    std::filesystem::path root_;
    pid_t child_ = -1;
    int status_ = -1;
};

// Whether the window shows the whole title as the headless host shows it: the centre of
// every pixel of the picture, laid out in the window's real size, has the title's colour.
// The mouse arrow covers a few.
bool showsWholeTitle(const Capture& shot);

}  // namespace tangleroo::testing
