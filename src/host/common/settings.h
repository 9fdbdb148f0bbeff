// The window's settings as the player keeps them in tangleroo.conf: a few "key = value"
// lines, with comments after '#'. The text is parsed and updated by pure functions, so a
// bad file can only ever give warnings and the defaults.
//
//   window = auto | N | WIDTHxHEIGHT   the first window: fitted to the desktop, 320 N x 240 N,
//                                      or a size in pixels
//   fullscreen = yes | no
//   sensitivity = F                    mickeys per pixel of pointer motion
//   mute = yes | no
//   volume = 0 .. 100                  percent
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr int kSmallestScale = 2;
constexpr int kLargestScale = 16;
constexpr int kSmallestWindowWidth = 640;
constexpr int kSmallestWindowHeight = 480;
constexpr int kLargestWindowWidth = 320 * kLargestScale;
constexpr int kLargestWindowHeight = 240 * kLargestScale;
constexpr double kLeastSensitivity = 0.05;
constexpr double kMostSensitivity = 20.0;
constexpr int kLoudestVolume = 100;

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
    int volumePercent = kLoudestVolume;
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
