// tangleroo.conf on the disk: read once at start, and written back whole (a new file
// beside it, committed, then renamed over it) each time the player changes a setting in the
// window, so that a crash or a full disk leaves the old file or the new one, never a stump.
// Only the changed key's line is rewritten; the player's comments and other lines stay.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "host/common/settings.h"

namespace host {

class SettingsFile {
public:
    // Reads the file; a missing one gives the defaults, a bad line a warning on `log`.
    // With an empty path nothing is read or written.
    SettingsFile(std::filesystem::path path, std::ostream& log);

    const Settings& settings() const { return settings_; }
    const std::filesystem::path& path() const { return path_; }
    // Sets `key` to `value` and writes the file; a failure is told on the log once.
    void change(std::string_view key, std::string_view value);

private:
    bool write() const;

    std::filesystem::path path_;
    std::ostream& log_;
    std::string text_;
    Settings settings_;
    bool failureTold_ = false;
};

}  // namespace host
