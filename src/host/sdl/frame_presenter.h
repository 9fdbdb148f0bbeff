// Turns the PC's picture into window pixels, redoing only what changed since the last one.
//
// Only the pixels that differ from the picture shown before are converted and scaled: in
// each row the runs of them (a palette change or a new target redoes all). Runs closer than
// a few pixels are scaled as one; a row in play holds a sprite or two far apart, whose span
// is several times what changed.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/picture_changes.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/sharp_scaler.h"
#include "pc/screen_picture.h"

namespace host::sdl {

// A 32-bit pixel layout with 8 bits a channel.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    uint32_t opaque = 0;  // bits that must be set (an alpha channel)

    uint32_t pack(const pc::Rgb8& c) const
    {
        return opaque | static_cast<uint32_t>(c.r) << redShift | static_cast<uint32_t>(c.g) << greenShift |
               static_cast<uint32_t>(c.b) << blueShift;
    }
};

class FramePresenter {
public:
    // Where the picture goes from now on; the next present draws it whole.
    void setTarget(uint32_t* pixels, int pitchPixels, const Rect& picture, const PixelLayout& layout);

    // The next present draws the picture whole, over whatever else was drawn on the target.
    void redrawWhole() { whole_ = true; }
    // Draws what changed of `picture` and appends the window rectangles it touched.
    void present(const pc::Picture& picture, std::vector<Rect>& changed);

private:
    // Changed pixels at most this far apart in a row are scaled in one run.
    static constexpr int kRunGap = 8;
    // The pixels looked at together for changes.
    static constexpr int kBlock = 16;

    // Converts the pixels of `changes` into source_ and finds the runs of them that changed
    // (all, with `redoAll`).
    void convertRuns(const pc::Picture& picture, const std::vector<RowSpan>& changes, bool redoAll);

    uint32_t* target_ = nullptr;
    int pitch_ = 0;
    Rect rect_;
    PixelLayout layout_;
    bool whole_ = true;
    PictureChanges changes_;
    std::vector<uint32_t> palette_;
    std::vector<uint32_t> shownPalette_;
    std::vector<uint32_t> source_;  // the picture shown, in window pixels
    std::vector<RowSpan> runs_;     // the runs of changed pixels, kept so that a present allocates nothing
    SharpScaler scaler_;
};

}  // namespace host::sdl
