#include "tools/title_colours.h"

#include <cstdint>

namespace tangleroo::tools {

namespace {

constexpr uint8_t kRamp[16] = {0, 4, 8, 13, 17, 21, 25, 29, 34, 38, 42, 46, 50, 55, 59, 63};

// Interim copy of the title palette's ramps until the game's palette module can be linked.
std::array<Rgb, 256> buildColours()
{
    std::array<Rgb, 256> colours{};
    auto scale = [](int v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
    for (int i = 0; i < 256; ++i) {
        const int a = kRamp[i % 16];
        const int b = 63 - a;
        int r = 0, g = 0, bl = 0;
        switch (i / 16) {
        case 0: r = a; break;
        case 1: r = 63; g = a; bl = a; break;
        case 2: g = a; break;
        case 3: r = a; g = 63; bl = a; break;
        case 4: bl = a; break;
        case 5: r = a; g = a; bl = 63; break;
        case 6: r = 63; g = b; break;
        case 7: r = 63; bl = a; break;
        case 8: r = b; g = 63; break;
        case 9: g = 63; bl = a; break;
        case 10: g = b; bl = 63; break;
        case 11: r = a; bl = 63; break;
        case 12: r = a; g = a; bl = a; break;
        case 13: r = 63; g = 63; bl = b; break;
        case 14: r = a; bl = a; break;
        case 15: r = b; g = a; bl = 63; break;
        }
        colours[i] = {scale(r), scale(g), scale(bl)};
    }
    colours[255] = {scale(16), scale(11), scale(11)};
    return colours;
}

}  // namespace

const std::array<Rgb, 256>& titleColours()
{
    static const std::array<Rgb, 256> colours = buildColours();
    return colours;
}

}  // namespace tangleroo::tools
