#include "display/screen.h"

#include <cstring>

#include "pc/dos.h"

namespace tangleroo {

static_assert(kScreenBytes == pc::kVgaBytes);

namespace {

// The status line is the first row of character cells; nothing but its own items touches it.
constexpr int kStatusLineBytes = 8 * kScreenWidth;

}  // namespace

uint8_t* screen() { return pc::vgaMemory(); }

void setVideoMode(uint8_t mode) { pc::setVideoMode(mode); }

void showPlayfield()
{
    std::memcpy(screen() + kStatusLineBytes, BackgroundBuffer + kStatusLineBytes, kScreenBytes - kStatusLineBytes);
}

void fillScreen(uint8_t index) { std::memset(screen(), index, kScreenBytes); }

}  // namespace tangleroo
