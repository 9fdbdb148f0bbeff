// The host's lines over the picture in the window (host/common/message_text.h lays them out):
// drawn into the window's pixels after the picture, as the last step of a present, and never
// into the picture itself, so a screenshot (which presents with no lines) holds none of them.
// A box is drawn again only where the picture under it changed, and when a line changes or
// goes the picture is drawn whole once, which covers the old box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/message_text.h"
#include "host/sdl/frame_presenter.h"

namespace host::sdl {

// What the window shows over the picture: a standing line in the middle (the pause), and the
// message line at the bottom.
struct OverlayText {
    std::string_view middle;
    std::string_view bottom;
};

class MessageOverlay {
public:
    // Before a present over `picture`: true when the picture must be drawn whole, because a
    // box drawn before changes or goes.
    bool begin(const OverlayText& text, const Rect& picture);
    // After the picture was drawn: draws the boxes that the picture's `changed` rectangles
    // touched (every one after begin() returned true), and appends what it drew.
    void finish(uint32_t* pixels, int pitch, const PixelLayout& layout, std::vector<Rect>& changed);
    // The target was replaced: nothing of the boxes is in it.
    void targetChanged()
    {
        shownMiddle_.clear();
        shownBottom_.clear();
        boxes_.clear();
    }

private:
    std::string shownMiddle_;
    std::string shownBottom_;
    Rect picture_;
    std::vector<MessageLayout> boxes_;
    bool redraw_ = false;
};

}  // namespace host::sdl
