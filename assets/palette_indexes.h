// Where the colours the title picture uses lie in the title palette: sixteen ramps of
// sixteen entries, each running from its first colour to its last, and one brown.
#pragma once

#include <algorithm>
#include <cstdint>

namespace title_art {

enum Ramp : uint8_t {
    kBlackToRed = 0,
    kRedToWhite = 16,
    kBlackToGreen = 32,
    kGreenToWhite = 48,
    kBlackToBlue = 64,
    kBlueToWhite = 80,
    kYellowToRed = 96,
    kRedToMagenta = 112,
    kYellowToGreen = 128,
    kGreenToCyan = 144,
    kCyanToBlue = 160,
    kBlueToMagenta = 176,
    kBlackToWhite = 192,
    kWhiteToYellow = 208,
    kBlackToMagenta = 224,
    kMagentaToCyan = 240,
};

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 31;
constexpr uint8_t kBrown = 255;  // (16, 11, 11): also the colour of the game's player area

// Step 0..15 along a ramp; steps outside are held at the ends. The magenta-to-cyan ramp
// has only fifteen: its last entry is the brown.
constexpr uint8_t shade(Ramp ramp, int step)
{
    const int last = ramp == kMagentaToCyan ? 14 : 15;
    return static_cast<uint8_t>(ramp + std::clamp(step, 0, last));
}

}  // namespace title_art
