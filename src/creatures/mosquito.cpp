#include "creatures/mosquito.h"

#include <array>

#include "display/image_transforms.h"
#include "display/sprite.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

using MosquitoImage = std::array<uint8_t, kMosquitoSize * kMosquitoSize>;

// clang-format off
// A body along the diagonal in magenta tones (166..176), wings and legs in red tones
// (7, 16, 24..27), one pixel of 28 below the front of the body.
constexpr MosquitoImage kFlyingLeft = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xa6, 0x00, 0x1b, 0x00, 0x00,
    0x00, 0x00, 0xa6, 0xa8, 0x07, 0x18, 0x1b, 0x00,
    0x00, 0x00, 0xa7, 0xac, 0x10, 0x07, 0x00, 0x00,
    0x00, 0x00, 0xb0, 0x10, 0xac, 0xa8, 0xa6, 0x00,
    0x00, 0x00, 0x19, 0xb0, 0xa7, 0xa6, 0x00, 0x00,
    0x00, 0x1c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

constexpr MosquitoImage kFlyingRight = mirroredImage<kMosquitoSize, kMosquitoSize>(kFlyingLeft);

constexpr int16_t kRightTurn = 311;
constexpr int16_t kGoneY = 200;  // left at the bottom
constexpr uint16_t kPoints = 1000;

}  // namespace

const uint8_t* const MosquitoImages[2] = {kFlyingLeft.data(), kFlyingRight.data()};

Mosquito::Mosquito() : active(0) { reseedRandom(); }

void Mosquito::reset()
{
    active = 0;
    reseedRandom();
}

void Mosquito::update()
{
    if (active == 0) {
        if (world.playerAreaHasMushrooms == 0) {
            return;
        }
        enter();
    } else if (!fly()) {
        return;
    }
    draw();
    if (testShot()) {
        return;
    }
    testShooter();
}

void Mosquito::enter()
{
    x = static_cast<int16_t>(8 * random(40));
    y = static_cast<int16_t>(-8 * random(25));
    movingRight = static_cast<uint8_t>(random(2));
    active = 1;
}

// One diagonal step; false when the update ends here: a frame spent turning at a side
// edge, or the frame after reaching the bottom.
bool Mosquito::fly()
{
    if (movingRight == 1) {
        if (x >= kRightTurn) {
            movingRight = 0;
            return false;
        }
    } else if (x == 0) {
        movingRight = 1;
        return false;
    }
    if (y == kGoneY) {
        active = 0;
        return false;
    }
    x = static_cast<int16_t>(movingRight == 1 ? x + 1 : x - 1);
    y = static_cast<int16_t>(y + 1);
    return true;
}

void Mosquito::draw()
{
    drawImage(x, y, MosquitoImages[movingRight == 1 ? 1 : 0], kMosquitoSize, kMosquitoSize, kClipRows);
}

// Inclusive bounds. Does not look at shotActive: a shot at rest lies at x 500.
bool Mosquito::testShot()
{
    const int16_t shotX = world.shotX;
    const int16_t shotY = world.shotY;
    if (!(x <= shotX && shotX <= x + 7 && y <= shotY && shotY <= y + 7)) {
        return false;
    }
    world.shotActive = 0;
    active = 0;
    awardPoints(kPoints);
    // One row more than the image: the row it has just left.
    restoreBox(x, y, kMosquitoSize, kMosquitoSize + 1, kClipRows);
    world.pendingShiftsUp = static_cast<uint16_t>(world.pendingShiftsUp + 1);
    return true;
}

void Mosquito::testShooter()
{
    const int16_t sx = world.shooterX;
    const int16_t sy = world.shooterY;
    if (sx - 7 < x && x < sx + 7 && sy - 7 < y && y < sy + 7) {
        world.shooterHit = 1;
    }
}

}  // namespace tangleroo
