#include "field/mushroom_field.h"

#include <cstring>

#include "display/screen.h"
#include "display/sprite.h"
#include "field/mushroom_images.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

uint8_t mushroomGrid[kGridColumns * kGridRows];
FieldChange fieldChangeQueue[kFieldChangePlaces + 1];
uint16_t fieldChangeCount;

namespace {

constexpr int kLastRow = kGridRows - 1;
constexpr int kLastOpenRow = kPlayerAreaFirstRow - 1;
// Mushrooms are sown in rows 1..23: never under the status line, never in the bottom row.
constexpr int kSownRows = kGridRows - 2;
// One row of cells, the amount a field shift moves the background by.
constexpr int kCellRowBytes = kCellSize * kScreenWidth;
// The scroll leaves the status line and, on the screen, the bottom cell row alone.
constexpr int kScrolledBytes = (kScreenHeight - 2 * kCellSize) * kScreenWidth;
// A shift down sows a whole mushroom in a new top-row cell when random(100) is above this.
constexpr int kSowingThreshold = 90;
constexpr int kScrollUp = -1;
constexpr int kScrollDown = 1;

void drawCell(int column, int row, uint8_t kind)
{
    const CellImage& image = row >= kPlayerAreaFirstRow ? playerAreaImage(kind) : openFieldImage(kind);
    const int x = column * kCellSize;
    const int y = row * kCellSize;
    drawOpaque(screen(), x, y, image.data(), kCellSize, kCellSize);
    drawOpaque(BackgroundBuffer, x, y, image.data(), kCellSize, kCellSize);
}

}  // namespace

MushroomField::MushroomField()
{
    std::memset(mushroomGrid, kEmpty, sizeof mushroomGrid);
    fieldChangeCount = 0;
}

void MushroomField::appendFieldChange(int16_t column, int16_t row, uint8_t kind)
{
    // No writer comes near the table's end (a frame adds a few hundred changes at most, a
    // new field 280 and then up to 720 on an emptied queue), but a change that found the
    // table full would land outside it: refuse it instead.
    if (fieldChangeCount == kFieldChangePlaces) return;
    ++fieldChangeCount;
    fieldChangeQueue[fieldChangeCount] = {column, row, kind};
}

void MushroomField::applyFieldChanges()
{
    // Newest first: of several changes to one cell in a batch, the oldest is left standing.
    while (fieldChangeCount != 0) {
        const FieldChange& change = fieldChangeQueue[fieldChangeCount];
        gridCell(change.column, change.row) = change.kind;
        drawCell(change.column, change.row, change.kind);
        --fieldChangeCount;
    }
}

void MushroomField::newField()
{
    reseedRandom();
    std::memset(BackgroundBuffer, 0, kScreenBytes);
    std::memset(mushroomGrid, kEmpty, sizeof mushroomGrid);

    // Changes left waiting by the last game are not dropped: they are applied after these
    // and land on the new field.
    for (int16_t row = kPlayerAreaFirstRow; row <= kLastRow; ++row) {
        for (int16_t column = 0; column < kGridColumns; ++column) {
            appendFieldChange(column, row, kEmpty);
        }
    }
    applyFieldChanges();

    for (int i = 0; i < settings.numMushrooms; ++i) {
        const int16_t column = random(kGridColumns);
        const int16_t row = static_cast<int16_t>(random(kSownRows) + 1);
        const uint8_t kind = static_cast<uint8_t>(random(kWholeMushroom) + 1);
        appendFieldChange(column, row, kind);
    }
    applyFieldChanges();
}

void MushroomField::shiftFieldUp()
{
    for (int row = 1; row < kLastRow; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            gridCell(column, row) = gridCell(column, row + 1);
        }
    }
    scrollPlayfield(kScrollUp);
    --world.pendingShiftsUp;
    // Row 17 came up from the player area and is redrawn in open-field style.
    for (int16_t column = 0; column < kGridColumns; ++column) {
        appendFieldChange(column, kLastOpenRow, gridCell(column, kLastOpenRow));
    }
    applyFieldChanges();
}

void MushroomField::shiftFieldDown()
{
    for (int row = kLastRow - 1; row >= 2; --row) {
        for (int column = 0; column < kGridColumns; ++column) {
            gridCell(column, row) = gridCell(column, row - 1);
        }
    }
    for (int column = 0; column < kGridColumns; ++column) {
        gridCell(column, 1) = random(100) > kSowingThreshold ? kWholeMushroom : kEmpty;
    }
    scrollPlayfield(kScrollDown);
    redrawTopRow();
    --world.pendingShiftsDown;
    // Row 18 came down from the open field and is redrawn in player-area style.
    for (int16_t column = 0; column < kGridColumns; ++column) {
        appendFieldChange(column, kPlayerAreaFirstRow, gridCell(column, kPlayerAreaFirstRow));
    }
    applyFieldChanges();
}

void MushroomField::redrawTopRow()
{
    for (int column = 0; column < kGridColumns; ++column) drawCell(column, 1, gridCell(column, 1));
}

void MushroomField::scrollPlayfield(int direction)
{
    // Up moves background rows 16..199 to 8..191, down moves rows 0..183 to 8..191;
    // memmove copies overlapping blocks in whichever order keeps them intact.
    uint8_t* target = BackgroundBuffer + kCellRowBytes;
    const uint8_t* source = direction == kScrollUp ? BackgroundBuffer + 2 * kCellRowBytes : BackgroundBuffer;
    std::memmove(target, source, kScrolledBytes);
    std::memcpy(screen() + kCellRowBytes, BackgroundBuffer + kCellRowBytes, kScrolledBytes);
}

uint16_t scanPlayerArea()
{
    for (int row = kPlayerAreaFirstRow; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (gridCell(column, row) != kEmpty) return 1;
        }
    }
    return 0;
}

}  // namespace tangleroo
