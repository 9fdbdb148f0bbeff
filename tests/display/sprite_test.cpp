/*
 * Checks how figures are drawn on the screen, how boxes are restored from the background and how
 * the whole playfield is copied. The background buffer is the source for transparent pixels and
 * restored areas, while the screen takes the result. Mushrooms are placed before the screen is
 * filled with 77, because placing one draws on the screen too. After the fill, a pixel that is
 * still 77 was left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "display/screen.h"
#include "display/sprite.h"
#include "shell/game_stage.h"

namespace tangleroo::testing {
namespace {

constexpr uint8_t kPlayerAreaIndex = 255;

// A 16 x 8 figure: column i holds i + 1, except a transparent pixel in every row's column 5.
std::array<uint8_t, 128> wideFigure()
{
    std::array<uint8_t, 128> image{};
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 16; ++i) image[j * 16 + i] = i == 5 ? 0 : static_cast<uint8_t>(i + 1);
    }
    return image;
}

class Sprite : public GameStage {};

TEST_F(Sprite, TransparentPixelsShowTheBackgroundAndNothingReachesTheBuffer)
{
    play([&] {
        // Cell (10, 5) covers x 80 to 87 and y 40 to 47, so the figure's transparent column, at x
        // = 77 + 5 = 82, crosses it.
        placeMushroom(10, 5, 4);
        const std::vector<uint8_t> background(BackgroundBuffer, BackgroundBuffer + kScreenBytes);
        // The figure holds only 0 to 16, so a hole that kept the old screen would show 77 instead
        // of the background.
        fillScreen(77);
        const std::array<uint8_t, 128> image = wideFigure();
        drawImage(77, 40, image.data(), 16, 8, kClipBoth);
        // This box lies wholly on the screen and needs no clipping. Its transparent column is at x
        // = 105, over the player area, which starts at y = 144.
        drawImage(100, 150, image.data(), 16, 8, kClipNone);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 16; ++i) {
                const uint8_t expected = i == 5 ? backgroundPixel(77 + i, 40 + j) : static_cast<uint8_t>(i + 1);
                EXPECT_EQ(screenPixel(77 + i, 40 + j), expected) << i << "," << j;
            }
            EXPECT_EQ(screenPixel(105, 150 + j), kPlayerAreaIndex) << "over the player area";
        }
        EXPECT_EQ(screenPixel(82, 40), 0x1d) << "over a mushroom";
        EXPECT_EQ(screenPixel(76, 40), 77) << "outside the box nothing changes";
        EXPECT_EQ(std::vector<uint8_t>(BackgroundBuffer, BackgroundBuffer + kScreenBytes), background);
    });
}

TEST_F(Sprite, ClippingSkipsTheStatusLineAndTheColumnsOffTheScreen)
{
    play([&] {
        fillScreen(77);
        const std::array<uint8_t, 128> image = wideFigure();
        // Twelve columns fall off the left edge, so column 12, with value 13, lands at x = 0. The
        // upper four rows fall on the status line, y 0 to 7, and only y 8 to 11 are drawn.
        drawImage(-12, 4, image.data(), 16, 8, kClipBoth);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 320; ++x) ASSERT_EQ(screenPixel(x, y), 77) << "status line " << x << "," << y;
        }
        for (int y = 8; y < 12; ++y) {
            for (int x = 0; x < 4; ++x) EXPECT_EQ(screenPixel(x, y), 13 + x) << x << "," << y;
            EXPECT_EQ(screenPixel(4, y), 77);
            EXPECT_EQ(screenPixel(319, y - 1), 77) << "nothing wraps round to the row above";
        }
        // Only columns 0 to 3 and rows 0 to 3 fit, with values 1 to 4. Unclipped, column 4 would
        // run on in memory to x = 0 of the next row.
        drawImage(316, 196, image.data(), 16, 8, kClipBoth);
        for (int x = 316; x < 320; ++x) {
            EXPECT_EQ(screenPixel(x, 196), x - 315);
            EXPECT_EQ(screenPixel(x, 199), x - 315);
        }
        EXPECT_EQ(screenPixel(0, 197), 77) << "nothing wraps round to the next row";
    });
}

TEST_F(Sprite, RestoringABoxCopiesTheBackgroundWithinTheLimits)
{
    play([&] {
        placeMushroom(0, 1, 4);
        fillScreen(77);
        // The box spans x -3 to 4 and y 5 to 12; clipping leaves x 0 to 4 and y 8 to 12.
        restoreBox(-3, 5, 8, 8, kClipBoth);
        for (int y = 0; y < 8; ++y) EXPECT_EQ(screenPixel(0, y), 77);
        for (int y = 8; y < 13; ++y) {
            for (int x = 0; x < 5; ++x) EXPECT_EQ(screenPixel(x, y), backgroundPixel(x, y));
            EXPECT_EQ(screenPixel(5, y), 77);
        }
        EXPECT_EQ(screenPixel(2, 8), 0x1d);
    });
}

TEST_F(Sprite, ThePlayfieldCopyLeavesTheStatusLine)
{
    play([&] {
        placeMushroom(4, 20, 4);
        fillScreen(77);
        showPlayfield();
        for (int x = 0; x < 320; ++x) {
            EXPECT_EQ(screenPixel(x, 7), 77);
            EXPECT_EQ(screenPixel(x, 8), 0);
            EXPECT_EQ(screenPixel(x, 199), kPlayerAreaIndex);
        }
        // Cell (4, 20) starts at pixel (32, 160), and the third pixel of the mushroom's top row is
        // 0x1d.
        EXPECT_EQ(screenPixel(34, 160), 0x1d);
    });
}

}  // namespace
}  // namespace tangleroo::testing
