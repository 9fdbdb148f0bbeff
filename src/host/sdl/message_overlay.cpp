/*
 * Keeps the laid-out message boxes from one present to the next and paints them over the picture.
 * Each present calls begin(), draws the picture, then calls finish(), which relies on the boxes
 * and the redraw_ flag that begin() left.
 */
#include "host/sdl/message_overlay.h"

#include <algorithm>

namespace host::sdl {

namespace {

// Boxes that only share an edge don't overlap: x 0 with width 10 ends before x 10.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool MessageOverlay::begin(const OverlayText& text, const Rect& picture)
{
    if (text.middle == shownMiddle_ && text.bottom == shownBottom_ && picture == picture_) {
        redraw_ = false;
        return false;
    }
    // Taken before the boxes are cleared: only old boxes need painting over, so a first message
    // asks for no whole picture, though redraw_ still gets it drawn.
    const bool hadBoxes = !boxes_.empty();
    shownMiddle_.assign(text.middle);
    shownBottom_.assign(text.bottom);
    picture_ = picture;
    boxes_.clear();
    if (!text.middle.empty()) boxes_.push_back(layOutMessage(text.middle, picture, MessagePlace::Middle));
    if (!text.bottom.empty()) boxes_.push_back(layOutMessage(text.bottom, picture, MessagePlace::Bottom));
    std::erase_if(boxes_, [](const MessageLayout& box) { return box.box.width == 0; });
    redraw_ = true;
    return hadBoxes;
}

void MessageOverlay::finish(uint32_t* pixels, int pitch, const PixelLayout& layout, std::vector<Rect>& changed)
{
    if (boxes_.empty()) return;
    const uint32_t ink = layout.pack({255, 255, 255});
    const uint32_t paper = layout.pack({24, 24, 56});
    // Counted before the loop appends its own boxes, so that one box drawn doesn't make the next
    // count as touched.
    const size_t pictureChanges = changed.size();
    for (const MessageLayout& box : boxes_) {
        const bool touched = redraw_ || std::any_of(changed.begin(), changed.begin() + pictureChanges,
                                                    [&](const Rect& rect) { return overlaps(rect, box.box); });
        if (!touched) continue;
        drawMessage(box, pixels, pitch, ink, paper);
        changed.push_back(box.box);
    }
    redraw_ = false;
}

}  // namespace host::sdl
