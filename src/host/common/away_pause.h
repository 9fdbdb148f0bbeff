// The host's pause while the player is away: the window without the focus or minimised, the
// page hidden or without the pointer lock it held for a game. While paused the host keeps the
// PC where it stopped: it returns from no sync or idle, so no PC time passes, no input reaches
// the PC and the speaker is silenced; the run and its recording go on exactly as if no time had
// passed. The game's own state is untouched: this is not the game's pause.
//
// The player comes back with a click in the window (or on the page's picture). That click is
// the host's, as the click that takes the pointer back is: it presses nothing in the game.
#pragma once

#include <string_view>

namespace host {

class AwayPause {
public:
    explicit AwayPause(bool enabled) : enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    bool paused() const { return paused_; }
    // The player went away; returns true when that begins a pause.
    bool away()
    {
        if (!enabled_ || paused_) return false;
        paused_ = true;
        return true;
    }
    // The player clicked to come back.
    void back() { paused_ = false; }

private:
    bool enabled_;
    bool paused_ = false;
};

// What the picture says while paused, in the window and on the page.
inline constexpr std::string_view kWindowPausedText = "Paused - click in the window to go on";
inline constexpr std::string_view kPagePausedText = "Paused - click the picture to go on";
// The page pauses when Esc takes the pointer lock from a game, so it says how Esc goes on too.
inline constexpr std::string_view kPagePausedInGameText = "Paused - click the picture to go on, or Esc to end the game";

}  // namespace host
