/*
 * Keeps the adapter's state in plain arrays, which a mode set refills and callers otherwise reach
 * through the accessors.
 */
#include "pc/video.h"

#include <algorithm>

#include "pc/dos.h"

namespace pc {

Video::Video() : dac_(kDefaultVgaPalette) {}

void Video::setMode(uint8_t mode)
{
    mode_ = mode;
    vga_.fill(0);
    // Cleared cells hold a space in attribute 07h, not zero bytes.
    text_.fill(TextCell{});
    cursorShape_ = TextCursorShape{};
    if (mode == kModeGraphics) dac_ = kDefaultVgaPalette;
}

bool Video::isTextMode() const { return mode_ != kModeGraphics; }

TextGeometry Video::textGeometry() const
{
    if (mode_ == kModeText80) return {80, kTextRows};
    return {40, kTextRows};
}

void Video::setDacBlock(int first, int count, const uint8_t* rgb)
{
    if (first < 0 || count <= 0 || first >= static_cast<int>(dac_.size())) return;
    // With first 250 and count 10, registers 250 to 255 are written and only 18 bytes of rgb are
    // read.
    const int last = std::min(first + count, static_cast<int>(dac_.size()));
    for (int index = first; index < last; ++index, rgb += 3) {
        dac_[index] = Rgb6{static_cast<uint8_t>(rgb[0] & 0x3F), static_cast<uint8_t>(rgb[1] & 0x3F),
                           static_cast<uint8_t>(rgb[2] & 0x3F)};
    }
}

}  // namespace pc
