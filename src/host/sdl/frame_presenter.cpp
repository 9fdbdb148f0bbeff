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

    const auto width = static_cast<size_t>(picture.width);
    source_.resize(width * picture.height);
    for (const RowSpan& change : changes) {
        const size_t start = change.row * width;
        for (int x = change.first; x <= change.last; ++x) {
            source_[start + x] = palette_[picture.pixels[start + x]];
        }
    }
    if (!scaler_.configuredFor(picture.width, picture.height, rect_.width, rect_.height)) {
        scaler_.configure(picture.width, picture.height, rect_.width, rect_.height);
    }
    const size_t firstChanged = changed.size();
    scaler_.scale(source_.data(), changes, target_ + static_cast<size_t>(rect_.y) * pitch_ + rect_.x, pitch_, changed);
    for (size_t i = firstChanged; i < changed.size(); ++i) {
        changed[i].x += rect_.x;
        changed[i].y += rect_.y;
    }

    changes_.shown(picture);
    shownPalette_.swap(palette_);
    whole_ = false;
}

}  // namespace host::sdl
