#include "host/sdl/frame_presenter.h"

namespace host::sdl {

void FramePresenter::setTarget(uint32_t* pixels, int pitchPixels, const Rect& picture, const PixelLayout& layout)
{
    target_ = pixels;
    pitch_ = pitchPixels;
    rect_ = picture;
    layout_ = layout;
    whole_ = true;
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
    const std::vector<RowSpan>& changes = changes_.find(picture, whole_ || palette_ != shownPalette_);

    // What the target shows is the scaled source_ unless it is new or the picture's size changed.
    const bool redoAll = whole_ || !scaler_.configuredFor(picture.width, picture.height, rect_.width, rect_.height);
    const auto width = static_cast<size_t>(picture.width);
    source_.resize(width * picture.height);
    runs_.clear();
    for (const RowSpan& change : changes) {
        const size_t start = change.row * width;
        int first = -1;
        int last = -1;
        for (int x = change.first; x <= change.last; ++x) {
            const uint32_t pixel = palette_[picture.pixels[start + x]];
            if (!redoAll && source_[start + x] == pixel) continue;
            source_[start + x] = pixel;
            if (first >= 0 && x - last > kRunGap) {
                runs_.push_back({change.row, first, last});
                first = -1;
            }
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) runs_.push_back({change.row, first, last});
    }
    if (!scaler_.configuredFor(picture.width, picture.height, rect_.width, rect_.height)) {
        scaler_.configure(picture.width, picture.height, rect_.width, rect_.height);
    }
    const size_t firstChanged = changed.size();
    scaler_.scale(source_.data(), runs_, target_ + static_cast<size_t>(rect_.y) * pitch_ + rect_.x, pitch_, changed);
    for (size_t i = firstChanged; i < changed.size(); ++i) {
        changed[i].x += rect_.x;
        changed[i].y += rect_.y;
    }

    changes_.shown(picture);
    shownPalette_.swap(palette_);
    whole_ = false;
}

}  // namespace host::sdl
