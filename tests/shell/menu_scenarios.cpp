/*
 * Runs menu scripts with the title picture in place and supplies what their screenshots and dumps
 * are compared with. The expected pixels and palette come from the game's own picture decoder and
 * palette builder, so these helpers check what reaches the screen, not the decoder itself. Printed
 * text is recovered by matching screen cells against the console font.
 */
#include "shell/menu_scenarios.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "display/palette.h"
#include "display/picture_decoder.h"
#include "pc/font.h"

namespace tangleroo::testing {

namespace {

constexpr int kCell = 8;
constexpr uint8_t kTextIndex = 7;  // the teletype's foreground in mode 13h

bool cellShows(const Screenshot& screenshot, int left, int top, const pc::Glyph& glyph)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // 0x80 is the leftmost pixel. Both colours must match exactly, so a glyph over a
            // nonzero background is not recognised.
            const bool set = (glyph[y] & (0x80 >> x)) != 0;
            if (screenshot.at(left + x, top + y) != (set ? kTextIndex : 0)) return false;
        }
    }
    return true;
}

}  // namespace

ScenarioRun runWithTitlePicture(const std::string& script)
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    return runScenario(script, options);
}

const std::vector<uint8_t>& titlePicturePixels()
{
    // Decoded once, on the first call, and shared afterwards. If the lambda throws, the static
    // stays uninitialised and the next call tries again.
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> decoded(64000, 0);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(TANGLEROO_TITLE_PICTURE, "rb"), std::fclose);
        if (!file) throw std::runtime_error("the build drew no title picture");
        decodePictureRuns(file.get(), decoded.data(), decoded.size());
        return decoded;
    }();
    return pixels;
}

bool showsTitlePicture(const Screenshot& screenshot)
{
    return screenshot.width == 320 && screenshot.height == 200 && screenshot.pixels == titlePicturePixels();
}

nlohmann::json titlePaletteDac()
{
    // buildTitlePalette writes into the global currentPalette, so the caller's palette is saved
    // here and put back once the entries are copied.
    const Palette saved = currentPalette;
    buildTitlePalette();
    nlohmann::json dac = nlohmann::json::array();
    for (const PaletteEntry& entry : currentPalette) dac.push_back({entry.red, entry.green, entry.blue});
    currentPalette = saved;
    return dac;
}

std::string screenText(const Screenshot& screenshot, int column, int row, int length)
{
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const int left = kCell * (c - 1);
        const int top = kCell * (row - 1);
        char found = '?';
        // The first match wins. The search starts at the space, so a blank cell reads as ' ' and
        // not as '?'.
        for (int code = ' '; code <= '~' && found == '?'; ++code) {
            if (cellShows(screenshot, left, top, pc::fontGlyph(static_cast<uint8_t>(code)))) {
                found = static_cast<char>(code);
            }
        }
        text += found;
    }
    return text;
}

}  // namespace tangleroo::testing
