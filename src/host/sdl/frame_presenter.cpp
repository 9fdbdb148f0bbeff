/*
 * Keeps the last picture shown as window pixels in source_ and compares each new one with it.
 * present packs the palette for the target, has changes_ name the spans to look at, lets
 * convertRuns narrow them to runs of changed pixels, and scales those runs onto the target.
 * setTarget must come first; until then present draws nothing.
 */
#include "host/sdl/frame_presenter.h"

#include <algorithm>
#include <bit>

namespace host::sdl {

void FramePresenter::setTarget(uint32_t* pixels, int pitchPixels, const Rect& picture, const PixelLayout& layout)
{
    target_ = pixels;
    pitch_ = pitchPixels;
    rect_ = picture;
    layout_ = layout;
    whole_ = true;
}

void FramePresenter::convertRuns(const pc::Picture& picture, const std::vector<RowSpan>& changes, bool redoAll)
{
    runs_.clear();
    const auto width = static_cast<size_t>(picture.width);
    for (const RowSpan& change : changes) {
        const uint8_t* now = picture.pixels.data() + change.row * width;
        uint32_t* shown = source_.data() + change.row * width;
        int first = -1;
        int last = -1;
        // A block's pixels are told apart without a branch each: in a sprite changed and
        // unchanged pixels alternate unforeseeably.
        for (int block = change.first; block <= change.last; block += kBlock) {
            const int end = std::min(block + kBlock, change.last + 1);
            unsigned differs = 0;
            for (int x = block; x < end; ++x) {
                const uint32_t pixel = palette_[now[x]];
                // Bit x - block stands for pixel x; with kBlock at 16 the bits fit an unsigned.
                differs |= static_cast<unsigned>(redoAll || pixel != shown[x]) << (x - block);
                shown[x] = pixel;
            }
            if (differs == 0) continue;
            const int firstHere = block + std::countr_zero(differs);
            // With the last run ending at 5, a change at 13 joins it (a distance of 8) and one at
            // 14 starts a new run. Gaps within a block never split a run.
            if (first >= 0 && firstHere - last > kRunGap) {
                runs_.push_back({change.row, first, last});
                first = -1;
            }
            if (first < 0) first = firstHere;
            // With block 16 and bits 2 and 4 set, firstHere is 18 and last is 16 + 32 - 1 - 27 =
            // 20.
            last = block + static_cast<int>(sizeof(unsigned) * 8) - 1 - std::countl_zero(differs);
        }
        if (first >= 0) runs_.push_back({change.row, first, last});
    }
}

void FramePresenter::present(const pc::Picture& picture, std::vector<Rect>& changed)
{
    // Returns with whole_ untouched, so a full redraw that was asked for still happens later.
    if (target_ == nullptr || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    palette_.resize(picture.palette.size());
    for (size_t i = 0; i < picture.palette.size(); ++i) {
        palette_[i] = layout_.pack(picture.palette[i]);
    }
    // A new palette can recolour pixels whose index stayed the same, so it asks for the whole
    // picture.
    const std::vector<RowSpan>& changes = changes_.find(picture, whole_ || palette_ != shownPalette_);

    // What the target shows is the scaled source_ unless it is new or the picture's size changed.
    const bool configured = scaler_.configuredFor(picture.width, picture.height, rect_.width, rect_.height);
    const auto width = static_cast<size_t>(picture.width);
    source_.resize(width * picture.height);
    convertRuns(picture, changes, whole_ || !configured);
    if (!configured) scaler_.configure(picture.width, picture.height, rect_.width, rect_.height);
    const size_t firstChanged = changed.size();
    scaler_.scale(source_.data(), runs_, target_ + static_cast<size_t>(rect_.y) * pitch_ + rect_.x, pitch_, changed);
    // The scaler's rectangles are relative to the picture; only those added by this call are
    // moved, not the caller's earlier ones.
    for (size_t i = firstChanged; i < changed.size(); ++i) {
        changed[i].x += rect_.x;
        changed[i].y += rect_.y;
    }

    changes_.shown(picture);
    // Swapping rather than copying keeps both buffers for reuse.
    shownPalette_.swap(palette_);
    whole_ = false;
}

}  // namespace host::sdl
