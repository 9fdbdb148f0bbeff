#include "host/sdl/frame_presenter.h"

#include <cstring>

namespace host::sdl {

void FramePresenter::setTarget(uint32_t* pixels, int pitchPixels, const Rect& picture, const PixelLayout& layout)
{
    target_ = pixels;
    pitch_ = pitchPixels;
    rect_ = picture;
    layout_ = layout;
    whole_ = true;
}

void FramePresenter::findChanges(const pc::Picture& picture)
{
    changes_.clear();
    const int width = picture.width;
    const bool whole = whole_ || width != width_ || picture.height != height_ || palette_ != shownPalette_;
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t* now = picture.pixels.data() + static_cast<size_t>(row) * width;
        if (whole) {
            changes_.push_back({row, 0, width - 1});
            continue;
        }
        const uint8_t* before = shownPixels_.data() + static_cast<size_t>(row) * width;
        if (std::memcmp(now, before, static_cast<size_t>(width)) == 0) {
            continue;
        }
        int first = 0;
        while (now[first] == before[first]) {
            ++first;
        }
        int last = width - 1;
        while (now[last] == before[last]) {
            --last;
        }
        changes_.push_back({row, first, last});
    }
}

void FramePresenter::present(const pc::Picture& picture, std::vector<Rect>& changed)
{
    if (target_ == nullptr || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    palette_.resize(picture.palette.size());
    for (size_t i = 0; i < picture.palette.size(); ++i) {
        palette_[i] = layout_.pack(picture.palette[i]);
    }
    findChanges(picture);

    const auto width = static_cast<size_t>(picture.width);
    source_.resize(width * picture.height);
    for (const RowSpan& change : changes_) {
        const size_t start = change.row * width;
        for (int x = change.first; x <= change.last; ++x) {
            source_[start + x] = palette_[picture.pixels[start + x]];
        }
    }
    if (!scaler_.configuredFor(picture.width, picture.height, rect_.width, rect_.height)) {
        scaler_.configure(picture.width, picture.height, rect_.width, rect_.height);
    }
    const size_t firstChanged = changed.size();
    scaler_.scale(source_.data(), changes_, target_ + static_cast<size_t>(rect_.y) * pitch_ + rect_.x, pitch_, changed);
    for (size_t i = firstChanged; i < changed.size(); ++i) {
        changed[i].x += rect_.x;
        changed[i].y += rect_.y;
    }

    shownPixels_ = picture.pixels;
    shownPalette_.swap(palette_);
    width_ = picture.width;
    height_ = picture.height;
    whole_ = false;
}

}  // namespace host::sdl
