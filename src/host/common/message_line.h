// The short line a host shows over the picture to tell the player what its own keys did (a
// screenshot saved and where, a recording started or stopped, the volume, a refused full
// screen, a high-score list that could not be saved, a game pad come or gone).
//
// Each line is shown for kShownMs of real time, one after another in the order they came;
// a new line of a subject already waiting or shown takes that line's place (the volume
// pressed five times shows the last level, not five lines in turn). The host composes the
// line when it presents a frame, as the mouse cursor is, so it is never in the PC's video
// memory, a screenshot, a dump or a recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Scores: what the program itself said went wrong as it ran, a high-score list that could not
// be saved and why.
// (A replay's end is no passing line: the window says it until the player leaves.)
enum class MessageSubject { Screenshot, Recording, Volume, FullScreen, Scores, GamePad };

class MessageLine {
public:
    static constexpr int64_t kShownMs = 2000;
    // More lines than this waiting is a flood: the oldest waiting ones give way.
    static constexpr size_t kMostWaiting = 4;

    // A new line at real time `nowMs` (milliseconds on any steady clock, the same for every call).
    void post(MessageSubject subject, std::string text, int64_t nowMs);
    // The line shown at `nowMs`, empty when none is; moves on past the lines whose time is up.
    // Valid until the next call.
    std::string_view shown(int64_t nowMs);
    // How long from `nowMs` until the line shown changes by itself, if one is shown or waiting.
    std::optional<int64_t> msUntilChange(int64_t nowMs) const;

private:
    struct Line {
        MessageSubject subject;
        std::string text;
    };
    std::vector<Line> lines_;  // the first is shown, from shownSinceMs_
    int64_t shownSinceMs_ = 0;
};

}  // namespace host
