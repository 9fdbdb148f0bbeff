/*
 * Checks the palette builders against colours worked out again from the ramp formulas, then checks
 * how a level change rotates the game palette. Expected colours come from short patterns, one
 * letter per component, so a table of strings describes a whole palette. The first tests read
 * currentPalette alone; the last also compares the video DAC, which has to follow each change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/palette.h"
#include "shell/game_stage.h"

namespace tangleroo::testing {
namespace {

using Rgb = std::array<int, 3>;

// The ramps as the game's colours are defined: k x 4.2 and k x 2.03 in single precision,
// rounded half up.
int ramp16(int k) { return static_cast<int>(static_cast<float>(k) * 4.2f + 0.5f); }
// Step 31 gives 62.93 + 0.5, cut to 63, so the ramp ends at full brightness.
int grey32(int k) { return static_cast<int>(static_cast<float>(k) * 2.03f + 0.5f); }

// Copied into an array so that one comparison covers all three components and a failure prints
// them.
Rgb entry(int index) { return {currentPalette[index].red, currentPalette[index].green, currentPalette[index].blue}; }

// One 16-entry ramp: each component is 0, 63, a or 63 - a.
Rgb rampColour(const char* pattern, int k)
{
    Rgb colour{};
    // For k 3, a is 13: pattern a00 gives (13, 0, 0) and Ff0 gives (63, 50, 0).
    const int a = ramp16(k);
    for (int c = 0; c < 3; ++c) {
        switch (pattern[c]) {
        case '0': colour[c] = 0; break;
        case 'F': colour[c] = 63; break;
        case 'a': colour[c] = a; break;
        case 'f': colour[c] = 63 - a; break;
        }
    }
    return colour;
}

class PaletteTest : public GameStage {};

TEST_F(PaletteTest, TheRampTablesAreTheRoundedProducts)
{
    for (int k = 0; k < 16; ++k) EXPECT_EQ(kRamp16[k], ramp16(k)) << k;
    for (int k = 0; k < 32; ++k) EXPECT_EQ(kGreyRamp32[k], grey32(k)) << k;
    EXPECT_EQ(kRamp16[3], 13);
    // A close case: 17 * 2.03 = 34.51, and adding a half gives 35.01, just enough for 35.
    EXPECT_EQ(kGreyRamp32[17], 35);
}

TEST_F(PaletteTest, TheTitlePaletteIsSixteenRampsAndTheDarkRedBrown)
{
    const char* ramps[16] = {"a00", "Faa", "0a0", "aFa", "00a", "aaF", "Ff0", "F0a",
                             "fF0", "0Fa", "0fF", "a0F", "aaa", "FFf", "a0a", "faF"};
    // The filler makes an entry that the builder skips stand out.
    currentPalette.fill({1, 2, 3});
    buildTitlePalette();
    for (int index = 0; index < 255; ++index) {
        EXPECT_EQ(entry(index), rampColour(ramps[index / 16], index % 16)) << index;
    }
    // The last ramp, faF, would put (0, 63, 63) here, so this entry must be set after the ramps or
    // left out of them.
    EXPECT_EQ(entry(255), (Rgb{16, 11, 11}));
}

TEST_F(PaletteTest, TheGamePaletteIsSixHuesTheGreysAndBlack)
{
    const char* ramps[12] = {"a00", "Faa", "0a0", "aFa", "00a", "aaF", "aa0", "FFa", "0aa", "aFF", "a0a", "FaF"};
    currentPalette.fill({1, 2, 3});
    buildGamePalette();
    for (int index = 0; index < 192; ++index) {
        EXPECT_EQ(entry(index), rampColour(ramps[index / 16], index % 16)) << index;
    }
    for (int index = 192; index < 224; ++index) {
        // The greys use the finer ramp of 32 steps, index 192 being black and 223 full white.
        const int g = grey32(index - 192);
        EXPECT_EQ(entry(index), (Rgb{g, g, g})) << index;
    }
    EXPECT_EQ(entry(223), (Rgb{63, 63, 63}));
    for (int index = 224; index < 255; ++index) EXPECT_EQ(entry(index), (Rgb{0, 0, 0})) << index;
    EXPECT_EQ(entry(255), (Rgb{16, 11, 11}));
}

TEST_F(PaletteTest, EachLevelHandsEveryHueTheNextOnesColoursAndSevenComeBack)
{
    runProgram([&] {
        clearPalette();
        buildGamePalette();
        loadPalette();
        const Palette start = currentPalette;
        // Plain auto makes a copy here, so later palette loads do not alter it.
        const auto startDac = machine.video().dac();
        for (int level = 1; level <= 7; ++level) {
            advanceLevelPalette();
            for (int k = 0; k < 224; ++k) {
                // Each level shifts the first 224 entries by 32: at level 1 entry 0 takes old
                // entry 32 and entry 192 takes old entry 0. As 7 * 32 = 224, the seventh level is
                // back at the start.
                const PaletteEntry& expected = start[(k + 32 * level) % 224];
                ASSERT_EQ(currentPalette[k].red, expected.red) << level << " " << k;
                ASSERT_EQ(currentPalette[k].green, expected.green) << level << " " << k;
                ASSERT_EQ(currentPalette[k].blue, expected.blue) << level << " " << k;
            }
            // The entries from 224 up stay out of the rotation.
            for (int k = 224; k < 256; ++k) {
                ASSERT_EQ(currentPalette[k].red, start[k].red) << k;
            }
            const auto& dac = machine.video().dac();
            EXPECT_EQ(dac[0].r, currentPalette[0].red);
            EXPECT_EQ(dac[0].g, currentPalette[0].green);
            EXPECT_EQ(dac[0].b, currentPalette[0].blue);
            if (level == 1) {
                // The red pair shows green now.
                EXPECT_EQ(entry(15), (Rgb{0, 63, 0}));
            }
        }
        const auto& dac = machine.video().dac();
        for (int k = 0; k < 256; ++k) {
            EXPECT_EQ(dac[k].r, startDac[k].r) << k;
            EXPECT_EQ(dac[k].g, startDac[k].g) << k;
            EXPECT_EQ(dac[k].b, startDac[k].b) << k;
        }
    });
}

}  // namespace
}  // namespace tangleroo::testing
