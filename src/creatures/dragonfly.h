// The dragonfly: while the player area holds no mushroom every waiting dragonfly enters at
// or above the top of the screen and swoops down in a swinging course, turning to the next
// of eight courses every few frames. One that reaches the bottom pushes the whole field
// down a row.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int kDragonflyWidth = 16;
constexpr int kDragonflyHeight = 8;
constexpr int kDragonflyImageCount = 2;
constexpr int kDragonflyCourses = 8;
// The wings in their two beats.
extern const uint8_t* const DragonflyImages[kDragonflyImageCount];

struct DragonflyStep {
    int16_t dx;
    int16_t dy;  // added for courses 0..3, subtracted for 4..7
};

class Dragonfly {
public:
    Dragonfly();
    void reset();
    void update();

    int16_t x = 0;  // left edge; may drift past either side of the screen
    int16_t y = 0;  // top edge; negative above the screen
    uint8_t active = 0;
    const uint8_t* sprite = nullptr;
    int16_t imageTimer = 0;  // drawn frames since the last image change, 0..2
    int16_t direction = 0;   // the current course, 0..7
    int16_t legLength = 0;   // frames each course lasts, 5..24
    int16_t legTimer = 0;    // frames left in the current course
    DragonflyStep stepTable[kDragonflyCourses] = {};

private:
    void enter();
    void eraseOldPlace() const;
    void step();
    void draw();
    bool testShot();
    void testShooter() const;
};

constexpr int kDragonfliesCapacity = 21;
extern Dragonfly dragonflies[kDragonfliesCapacity];

}  // namespace tangleroo
