#include "tools/title_colours.h"

#include "display/palette.h"

namespace tangleroo::tools {

namespace {

constexpr uint8_t toDisplay(uint8_t component) { return static_cast<uint8_t>((component * 255 + 31) / 63); }

// Built by the game's own palette code, so the tools always show what the menu shows. The
// game's table is put back as it was: the tests share the process with the game's code.
std::array<Rgb, 256> buildColours()
{
    const Palette saved = currentPalette;
    buildTitlePalette();
    std::array<Rgb, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const PaletteEntry& entry = currentPalette[i];
        colours[i] = {toDisplay(entry.red), toDisplay(entry.green), toDisplay(entry.blue)};
    }
    currentPalette = saved;
    return colours;
}

}  // namespace

const std::array<Rgb, 256>& titleColours()
{
    static const std::array<Rgb, 256> colours = buildColours();
    return colours;
}

}  // namespace tangleroo::tools
