// The built program in a window on a test's own Xvfb, started as a player starts it, in a
// directory that holds the title picture, with settings and data directories of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/scratch_directory.h"
#include "support/window/x_session.h"

namespace tangleroo::testing {

class GameInWindow {
public:
    // `files` are put under the run's own directories first, by a path relative to them
    // ("run/tangl.dat", "data/tangleroo/...").
    GameInWindow(const XSession& x, const std::vector<std::string>& args, const std::string& settings = {},
                 const std::vector<std::pair<std::string, std::string>>& files = {});

    std::filesystem::path configFile() const { return root_ / "config" / "tangleroo" / "tangleroo.conf"; }
    std::string settings() const;
    std::string errors() const { return process_->errors(); }

    // Waits for the program to end: its exit status, or Process::kKilled.
    int wait() { return process_->wait(); }
    // Waits until the settings file holds `line`.
    bool settingsHold(const std::string& line) const;
    // Waits until the program has said `text` on its standard error.
    bool said(const std::string& text) const;
    // How many times the window has said that full screen was refused.
    size_t fullScreenRefusals() const;

private:
    ScratchDirectory root_{"tangleroo-game"};
    std::unique_ptr<Process> process_;
};

}  // namespace tangleroo::testing
