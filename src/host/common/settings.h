// The window's settings as the player keeps them in tangleroo.conf: a few "key = value"
// lines, with comments after '#'. The text is parsed and updated by pure functions, so a
// bad file can only ever give warnings and the defaults. The keys, their values and ranges
// are the rows of the option table (option_table.h); the defaults are the fields' here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/pad_mapping.h"
#include "host/common/touch_model.h"

namespace host {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct Settings {
    int scale = 0;                   // 0: the largest whole scale that fits the desktop
    std::optional<WindowSize> size;  // when set, the first window's size, over the scale
    bool fullscreen = false;
    double sensitivity = 1.0;
    bool mute = false;
    int volumePercent = 100;
    PadSettings pad;
    // The online high-score table a game played with the default options is sent to; empty:
    // none, and no network traffic at all.
    std::string scoresServer;
    // The three characters the table shows for the player.
    std::string scoresName = "---";
    TouchSettings touch;
    bool pauseWhenInactive = true;
    bool operator==(const Settings&) const = default;
};

struct SettingsParse {
    Settings settings;
    // One line each, naming the file's line and the value used instead.
    std::vector<std::string> warnings;
};

// `fileName` is only for the warnings.
SettingsParse parseSettings(std::string_view text, std::string_view fileName);

// The text with `key` set to `value`: the key's lines are replaced by one "key = value"
// where the first of them was, or the line is added at the end; every other line stays.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value);

// Values as the file writes them.
std::string windowSettingValue(const Settings& settings);
std::string yesNo(bool value);

}  // namespace host
