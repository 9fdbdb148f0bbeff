// The grid of mushrooms, the queue through which every change to it passes, and the
// whole-field shifts.
#pragma once

#include <cstdint>

#include "world/playfield.h"

namespace tangleroo {

constexpr int kGridColumns = 40;
constexpr int kGridRows = 25;
constexpr int kCellSize = 8;
constexpr int kPlayerAreaFirstRow = kPlayerAreaTop / kCellSize;

// Kinds: 0 empty, 1..4 a mushroom with that many hits left, 5 hard.
constexpr uint8_t kEmpty = 0;
constexpr uint8_t kWholeMushroom = 4;
constexpr uint8_t kHardMushroom = 5;

// Column after column: cell (c, r) is byte c * 25 + r.
extern uint8_t mushroomGrid[kGridColumns * kGridRows];
inline uint8_t& gridCell(int column, int row) { return mushroomGrid[column * kGridRows + row]; }

struct FieldChange {
    int16_t column;
    int16_t row;
    uint8_t kind;
};

// A stack with places 1..1119; fieldChangeCount is the last filled place.
constexpr int kFieldChangePlaces = 1119;
extern FieldChange fieldChangeQueue[kFieldChangePlaces + 1];
extern uint16_t fieldChangeCount;

class MushroomField {
public:
    MushroomField();
    void appendFieldChange(int16_t column, int16_t row, uint8_t kind);
    void applyFieldChanges();
    void newField();
    void shiftFieldUp();
    void shiftFieldDown();

private:
    void redrawTopRow();
    void scrollPlayfield(int direction);
};

extern MushroomField mushroomField;

// 1 when any cell of the player area holds a mushroom, else 0.
uint16_t scanPlayerArea();

}  // namespace tangleroo
