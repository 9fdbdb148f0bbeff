#include "creatures/dragonfly.h"

#include "display/sprite.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// clang-format off
// A long body down columns 7 and 8 in bands of 212, 216 and 211, the head at the bottom
// in 225, 228 and 19, wings in 18, 20 and 22. First beat: up to the right, down to the left.
constexpr uint8_t kWingsUpRight[kDragonflyWidth * kDragonflyHeight] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd4, 0xd4, 0x00, 0x00, 0x16, 0x16, 0x16, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd8, 0xd8, 0x00, 0x14, 0x14, 0x14, 0x14, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd3, 0xd3, 0x12, 0x12, 0x12, 0x12, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x12, 0x12, 0x12, 0x12, 0xd4, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x14, 0x14, 0x14, 0x14, 0x00, 0xd8, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x16, 0x16, 0x16, 0x00, 0x00, 0x00, 0xd3, 0xd3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe1, 0x13, 0x13, 0xe1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe4, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Second beat: up to the left, down to the right.
constexpr uint8_t kWingsUpLeft[kDragonflyWidth * kDragonflyHeight] = {
    0x00, 0x00, 0x16, 0x16, 0x16, 0x00, 0x00, 0xd4, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x14, 0x14, 0x14, 0x14, 0x00, 0xd8, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x12, 0x12, 0x12, 0x12, 0xd3, 0xd3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd4, 0xd4, 0x12, 0x12, 0x12, 0x12, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd8, 0xd8, 0x00, 0x14, 0x14, 0x14, 0x14, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd3, 0xd3, 0x00, 0x00, 0x00, 0x16, 0x16, 0x16, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe1, 0x13, 0x13, 0xe1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe4, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

// Every course goes down: the dy of courses 4..7 is subtracted.
constexpr DragonflyStep kCourses[kDragonflyCourses] = {
    {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1},
};

constexpr int16_t kGoneY = 202;  // left at the bottom
constexpr int16_t kImageFrames = 3;
constexpr uint16_t kPoints = 1000;

}  // namespace

const uint8_t* const DragonflyImages[kDragonflyImageCount] = {kWingsUpRight, kWingsUpLeft};

Dragonfly::Dragonfly() : active(0)
{
    for (int i = 0; i < kDragonflyCourses; ++i) {
        stepTable[i] = kCourses[i];
    }
}

void Dragonfly::reset() { active = 0; }

void Dragonfly::update()
{
    if (active == 0) {
        if (world.playerAreaClear == 0) {
            return;
        }
        enter();
    }
    eraseOldPlace();
    step();
    if (y >= kGoneY) {
        // The last visible rows were erased before the step.
        active = 0;
        world.pendingShiftsDown = static_cast<uint16_t>(world.pendingShiftsDown + 1);
        return;
    }
    draw();
    if (testShot()) {
        return;
    }
    testShooter();
}

void Dragonfly::enter()
{
    x = static_cast<int16_t>(16 * random(20));
    y = static_cast<int16_t>(-8 * random(25));
    direction = random(8);
    legLength = static_cast<int16_t>(random(20) + 5);
    legTimer = legLength;
    active = 1;
    imageTimer = 0;
    sprite = random(2) != 0 ? DragonflyImages[0] : DragonflyImages[1];
}

// What a step of up to two pixels down and two sideways can uncover. The side strips
// reach eight rows below the image, which is harmless.
void Dragonfly::eraseOldPlace() const
{
    restoreBox(x, y, kDragonflyWidth, 2, kClipBoth);
    restoreBox(x, y + 2, 2, 14, kClipBoth);
    restoreBox(x + kDragonflyWidth - 2, y + 2, 2, 14, kClipBoth);
}

void Dragonfly::step()
{
    const DragonflyStep course = stepTable[direction];
    x = static_cast<int16_t>(x + course.dx);
    y = static_cast<int16_t>(direction < 4 ? y + course.dy : y - course.dy);
    legTimer = static_cast<int16_t>(legTimer - 1);
    if (legTimer < 1) {
        legTimer = legLength;
        direction = static_cast<int16_t>(direction + 1);
        if (direction == kDragonflyCourses) {
            direction = 0;
        }
    }
}

void Dragonfly::draw()
{
    drawImage(x, y, sprite, kDragonflyWidth, kDragonflyHeight, kClipBoth);
    imageTimer = static_cast<int16_t>(imageTimer + 1);
    if (imageTimer == kImageFrames) {
        imageTimer = 0;
        sprite = sprite == DragonflyImages[0] ? DragonflyImages[1] : DragonflyImages[0];
    }
}

// Inclusive bounds, offset into the box. Does not look at shotActive: a shot at rest lies
// at x 500, and a dragonfly's x stays below 450.
bool Dragonfly::testShot()
{
    const int16_t shotX = world.shotX;
    const int16_t shotY = world.shotY;
    if (!(x + 2 <= shotX && shotX <= x + 17 && y + 2 <= shotY && shotY <= y + 9)) {
        return false;
    }
    world.shotActive = 0;
    active = 0;
    awardPoints(kPoints);
    restoreBox(x, y, 20, 10, kClipBoth);
    return true;
}

void Dragonfly::testShooter() const
{
    const int px = x + 2;
    const int py = y + 2;
    const int16_t sx = world.shooterX;
    const int16_t sy = world.shooterY;
    if (sx - 15 < px && px < sx + 7 && sy - 7 < py && py < sy + 7) {
        world.shooterHit = 1;
    }
}

}  // namespace tangleroo
