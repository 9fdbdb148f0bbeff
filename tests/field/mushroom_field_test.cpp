/*
 * Checks the mushroom field: the grid of cell kinds, the queue of waiting changes, and the
 * pictures drawn from them. Changes are appended to a shared queue and reach the grid, the
 * background and the screen only when it is applied, last in first out. Building a new field and
 * shifting it down also apply what is waiting, so entries left from before affect their result. A
 * cell is 8 x 8 pixels; rows 1 to 17 are open field on index 0, and rows 18 to 24 are the player
 * area on index 255.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "field/mushroom_field.h"
#include "field/mushroom_images.h"
#include "shell/game_stage.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr uint8_t kPlayerAreaIndex = 255;

// The whole mushroom as the field draws it on the open field.
// clang-format off
constexpr std::array<uint8_t, 64> kWhole = {
    0x00, 0x00, 0x1d, 0x1d, 0x1d, 0x1d, 0x00, 0x00,
    0x00, 0x1d, 0x0d, 0x0d, 0x0d, 0x0d, 0x1d, 0x00,
    0x00, 0x00, 0x1d, 0x0c, 0x0c, 0x0c, 0x0c, 0x1d,
    0x00, 0x00, 0x5e, 0x1d, 0x0b, 0x0b, 0x0b, 0x1d,
    0x00, 0x00, 0x5d, 0x5e, 0x1d, 0x0a, 0x0a, 0x1d,
    0x00, 0x00, 0x5c, 0x5d, 0x5e, 0x1d, 0x09, 0x1d,
    0x00, 0x5a, 0x5b, 0x5c, 0x00, 0x00, 0x1d, 0x00,
    0x00, 0x59, 0x5a, 0x5b, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

std::vector<uint8_t> asVector(const CellImage& image) { return {image.begin(), image.end()}; }

class MushroomFieldTest : public GameStage {};

TEST_F(MushroomFieldTest, TheQueueIsAStackSoTheOldestChangeToACellStands)
{
    // The newest entry is applied first and the oldest last, so the oldest one overwrites the
    // rest. For cell (5, 10) that means empty first, then the whole mushroom, which stays.
    play([&] {
        mushroomField.appendFieldChange(5, 10, kWholeMushroom);
        mushroomField.appendFieldChange(5, 10, kEmpty);
        mushroomField.appendFieldChange(6, 10, kHardMushroom);
        EXPECT_EQ(fieldChangeCount, 3);
        EXPECT_EQ(gridCell(5, 10), kEmpty) << "nothing changes before the queue is applied";
        mushroomField.applyFieldChanges();
        EXPECT_EQ(fieldChangeCount, 0);
        EXPECT_EQ(gridCell(5, 10), kWholeMushroom);
        EXPECT_EQ(gridCell(6, 10), kHardMushroom);
        const std::vector<uint8_t> whole(kWhole.begin(), kWhole.end());
        // Cell (5, 10) starts at pixel (5 * 8, 10 * 8) = (40, 80).
        EXPECT_EQ(screenBox(40, 80), whole);
        // The background must hold the same picture as the screen, since restoring a box copies
        // from it.
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(backgroundPixel(40 + i % 8, 80 + i / 8), kWhole[i]) << "pixel " << i;
        }
    });
}

TEST_F(MushroomFieldTest, EachKindIsDrawnOnTheColourOfItsRow)
{
    play([&] {
        for (uint8_t kind = 0; kind <= kHardMushroom; ++kind) {
            // The kind also serves as the column, so each kind gets its own cell in both rows and
            // can be compared side by side.
            placeMushroom(kind, 17, kind);
            placeMushroom(kind, 18, kind);
            std::vector<uint8_t> open = asVector(openFieldImage(kind));
            std::vector<uint8_t> playerArea = open;
            // Index 0 in a mushroom image stands for the ground, so in the player area exactly
            // those pixels take its colour.
            std::replace(playerArea.begin(), playerArea.end(), uint8_t{0}, kPlayerAreaIndex);
            EXPECT_EQ(screenBox(8 * kind, 136), open) << "kind " << int{kind} << " in row 17";
            EXPECT_EQ(screenBox(8 * kind, 144), playerArea) << "kind " << int{kind} << " in row 18";
        }
        EXPECT_EQ(screenBox(0, 136), std::vector<uint8_t>(64, 0));
        EXPECT_EQ(screenBox(0, 144), std::vector<uint8_t>(64, kPlayerAreaIndex));
    });
}

TEST_F(MushroomFieldTest, DamageEatsTheMushroomFromBelow)
{
    struct Case {
        uint8_t kind;
        int wholeRows;                 // rows kept as in the whole mushroom
        std::vector<int> partColumns;  // columns kept of the row below them
    };
    // Kind 3 keeps rows 0 to 5 and loses column 2 of row 6, kind 2 keeps rows 0 to 4 and two
    // pixels of row 5, and kind 1 keeps rows 0 to 2 and two pixels of row 3. Everything lower is
    // ground.
    const std::vector<Case> cases = {
        {3, 6, {0, 1, 3, 4, 5, 6, 7}},
        {2, 5, {3, 6}},
        {1, 3, {2, 4}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 64> expected{};
        for (int i = 0; i < 64; ++i) {
            const int row = i / 8;
            const int column = i % 8;
            const bool kept = row < c.wholeRows || (row == c.wholeRows && std::count(c.partColumns.begin(),
                                                                                     c.partColumns.end(), column) != 0);
            if (kept) expected[i] = kWhole[i];
        }
        const CellImage& image = openFieldImage(c.kind);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), expected.begin())) << "kind " << int{c.kind};
    }
}

TEST_F(MushroomFieldTest, TheHardMushroomUsesItsOwnColours)
{
    const CellImage& hard = openFieldImage(kHardMushroom);
    for (int i = 0; i < 64; ++i) {
        const int value = hard[i];
        const int row = i / 8;
        // Ground pixels belong to neither colour range.
        if (value == 0) continue;
        if (row <= 4) {
            EXPECT_TRUE((value >= 153 && value <= 157) || (value >= 186 && value <= 190)) << i;
        } else {
            EXPECT_TRUE(value >= 39 && value <= 44) << i;
        }
    }
}

TEST_F(MushroomFieldTest, ANewFieldPaintsThePlayerAreaAndSowsRowsOneTo23)
{
    // The count must be set before play, because the field is already sown when the body starts.
    settings.numMushrooms = 720;
    play([&] {
        int mushrooms = 0;
        for (int column = 0; column < kGridColumns; ++column) {
            EXPECT_EQ(gridCell(column, 0), kEmpty);
            EXPECT_EQ(gridCell(column, 24), kEmpty);
            // Rows 1 to 23 of 40 columns give 920 cells. If 720 draws are spread evenly over them,
            // they hit about 500 different cells, well above the lower bound checked below.
            for (int row = 1; row <= 23; ++row) {
                const uint8_t kind = gridCell(column, row);
                EXPECT_LE(kind, kWholeMushroom);
                mushrooms += kind != kEmpty;
            }
        }
        // Draws on the same cell leave fewer mushrooms than asked for.
        EXPECT_GT(mushrooms, 400);
        EXPECT_LT(mushrooms, 720);
        for (int x = 0; x < 320; ++x) {
            EXPECT_EQ(backgroundPixel(x, 0), 0);
            EXPECT_EQ(backgroundPixel(x, 199), kPlayerAreaIndex);
        }
    });
}

TEST_F(MushroomFieldTest, AFieldWithoutMushroomsIsBareAndChangesLeftOverLandOnIt)
{
    play([&] {
        // Placed directly in the grid rather than queued, so the new field must wipe it out.
        placeMushroom(9, 9, kWholeMushroom);
        // Left waiting when the last game ended: applied after the player area's 280.
        mushroomField.appendFieldChange(3, 5, kWholeMushroom);
        // Row 20 lies in the player area, so this cell is also painted by the new field. The 280
        // changes for the 40 columns of rows 18 to 24 are pushed later and applied earlier, which
        // lets this older entry win.
        mushroomField.appendFieldChange(3, 20, 2);
        mushroomField.newField();
        EXPECT_EQ(fieldChangeCount, 0);
        EXPECT_EQ(gridCell(9, 9), kEmpty);
        EXPECT_EQ(gridCell(3, 5), kWholeMushroom);
        EXPECT_EQ(gridCell(3, 20), 2);
        int mushrooms = 0;
        for (uint8_t kind : mushroomGrid) mushrooms += kind != kEmpty;
        EXPECT_EQ(mushrooms, 2);
        // These are the pixel rows of cell rows 1 to 17; the one mushroom among them, at (3, 5),
        // is skipped.
        for (int y = 8; y < 144; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (x / 8 == 3 && y / 8 == 5) continue;
                ASSERT_EQ(backgroundPixel(x, y), 0) << x << "," << y;
            }
        }
    });
}

TEST_F(MushroomFieldTest, AFullQueueRefusesTheNextChangeInsteadOfWritingPastItsEnd)
{
    play([&] {
        // Repeating one change fills every place while touching a single cell, so the refused
        // change at (5, 5) would be easy to see.
        for (int i = 0; i < kFieldChangePlaces; ++i) mushroomField.appendFieldChange(0, 1, kWholeMushroom);
        EXPECT_EQ(fieldChangeCount, kFieldChangePlaces);
        mushroomField.appendFieldChange(5, 5, kHardMushroom);
        EXPECT_EQ(fieldChangeCount, kFieldChangePlaces);
        // The full queue still applies normally and is empty afterwards.
        mushroomField.applyFieldChanges();
        EXPECT_EQ(fieldChangeCount, 0);
        EXPECT_EQ(gridCell(0, 1), kWholeMushroom);
        EXPECT_EQ(gridCell(5, 5), kEmpty) << "the refused change was never applied";
    });
}

TEST_F(MushroomFieldTest, AShiftUpKeepsTheBottomRowAndRedrawsRow17AsOpenField)
{
    play([&] {
        placeMushroom(7, 1, kWholeMushroom);
        // Row 24 is copied up into row 23 but not replaced itself, so this mushroom ends up in
        // both rows.
        placeMushroom(7, 24, kWholeMushroom);
        // This one moves from the player area's first row to the last open row, so its ground
        // pixels must change from 255 to 0 when it is redrawn.
        placeMushroom(2, 18, 3);
        placeMushroom(4, 10, kHardMushroom);
        const std::vector<uint8_t> bottomBand = screenBox(0, 192, 320, 8);
        // One call carries out one shift and takes one off the count, so two pending become one.
        world.pendingShiftsUp = 2;
        mushroomField.shiftFieldUp();
        EXPECT_EQ(world.pendingShiftsUp, 1);
        EXPECT_EQ(gridCell(7, 24), kWholeMushroom);
        EXPECT_EQ(gridCell(7, 23), kWholeMushroom);
        EXPECT_EQ(gridCell(7, 1), kEmpty) << "the old row 1 is lost";
        EXPECT_EQ(gridCell(4, 9), kHardMushroom);
        EXPECT_EQ(gridCell(2, 17), 3);
        EXPECT_EQ(screenBox(16, 136), asVector(openFieldImage(3)));
        EXPECT_EQ(screenBox(32, 72), asVector(openFieldImage(kHardMushroom)));
        EXPECT_EQ(screenBox(0, 192, 320, 8), bottomBand) << "the screen's bottom cell row is left alone";
    });
}

TEST_F(MushroomFieldTest, AShiftDownSowsRowOneAndRedrawsRow18AsPlayerArea)
{
    play([&] {
        // Row 24 does not take part in a shift down, so whatever is in row 23 has nowhere to go
        // and is overwritten by row 22.
        placeMushroom(3, 23, kWholeMushroom);
        placeMushroom(3, 17, 2);
        // Moves to (10, 5) as a whole mushroom, and then the waiting entry turns it into kind 3.
        // Had the entry been applied before the move, its kind 3 would have gone on to row 6.
        placeMushroom(10, 4, kWholeMushroom);
        placeMushroom(20, 24, 1);
        // A damage entry waiting when the shift comes lands on whatever moved into its cell.
        mushroomField.appendFieldChange(10, 5, 3);
        world.pendingShiftsDown = 1;
        mushroomField.shiftFieldDown();
        EXPECT_EQ(world.pendingShiftsDown, 0);
        EXPECT_EQ(gridCell(3, 23), kEmpty) << "the old row 23 is lost";
        EXPECT_EQ(gridCell(3, 18), 2);
        EXPECT_EQ(gridCell(10, 5), 3);
        EXPECT_EQ(gridCell(20, 24), 1) << "row 24 is untouched";
        std::vector<uint8_t> onPlayerArea = asVector(openFieldImage(2));
        std::replace(onPlayerArea.begin(), onPlayerArea.end(), uint8_t{0}, kPlayerAreaIndex);
        EXPECT_EQ(screenBox(24, 144), onPlayerArea);
        // Which cells of row 1 get a mushroom is not fixed, so each is only required to be empty
        // or whole and to be drawn as its grid kind says.
        for (int column = 0; column < kGridColumns; ++column) {
            const uint8_t kind = gridCell(column, 1);
            EXPECT_TRUE(kind == kEmpty || kind == kWholeMushroom);
            EXPECT_EQ(screenBox(8 * column, 8), asVector(openFieldImage(kind))) << "column " << column;
        }
    });
}

}  // namespace
}  // namespace tangleroo::testing
