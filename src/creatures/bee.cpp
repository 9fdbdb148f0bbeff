/*
 * Runs one bee, a step per update. A waiting bee takes off once playerAreaClear is set and moves
 * in that same update; in flight it no longer looks at the flag, so its own mushrooms do not stop
 * it. The shot is tested before the fall, so a killed bee is erased where it was last drawn, and
 * the shooter is tested after it, against the new position.
 */
#include "creatures/bee.h"

#include "display/sprite.h"
#include "field/mushroom_field.h"
#include "world/playfield.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// clang-format off
// Both images share the body: 121 on top, stripes of 205 and 111 down the middle two
// columns, 238 in the bottom corners.
constexpr uint8_t kWingsRaised[kBeeSize * kBeeSize] = {
    0x00, 0xcc, 0x00, 0x79, 0x79, 0x00, 0xcc, 0x00,
    0xcc, 0xcc, 0xcc, 0xcd, 0xcd, 0xcc, 0xcc, 0xcc,
    0x00, 0x00, 0x00, 0x6f, 0x6f, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x6f, 0x6f, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x6f, 0x6f, 0x00, 0x00, 0x00,
    0xee, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0xee,
};

constexpr uint8_t kWingsLowered[kBeeSize * kBeeSize] = {
    0x00, 0x00, 0x00, 0x79, 0x79, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x6f, 0x6f, 0x00, 0x00, 0x00,
    0xd6, 0xd9, 0xdb, 0xcd, 0xcd, 0xdb, 0xd9, 0xd6,
    0xd9, 0xdb, 0xde, 0x6f, 0x6f, 0xde, 0xdb, 0xd9,
    0x00, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x6f, 0x6f, 0x00, 0x00, 0x00,
    0xee, 0x00, 0x00, 0xcd, 0xcd, 0x00, 0x00, 0xee,
};
// clang-format on

constexpr int16_t kImageFrames = 8;
constexpr uint8_t kHitsToKill = 2;
constexpr int16_t kGoneY = 201;  // fallen off the bottom
constexpr int16_t kFirstDropY = kFieldTop;
constexpr int16_t kLastDropY = 191;  // drops land in rows 1..23
constexpr int16_t kDropChancePercent = 2;
constexpr uint16_t kPoints = 300;

}  // namespace

const uint8_t* const BeeImages[kBeeImageCount] = {kWingsRaised, kWingsLowered};

Bee::Bee() : active(0), imageTimer(kImageFrames), sprite(BeeImages[0]) { reseedRandom(); }

// Leaves x, y and hits alone, since enter sets them before anything reads them.
void Bee::reset()
{
    sprite = BeeImages[0];
    active = 0;
    imageTimer = kImageFrames;
    reseedRandom();
}

void Bee::update()
{
    if (active == 0) {
        if (world.playerAreaClear == 0) {
            return;
        }
        enter();
    }
    testShot();
    // Dying in the update that takes the last hit keeps the unsigned count from wrapping below 0.
    if (hits == 0) {
        die();
        return;
    }
    if (y != kGoneY) {
        fall();
    } else {
        active = 0;
    }
    testShooter();
}

void Bee::enter()
{
    // Bees taking off in the same frame start 0 to 24 cells up, so they arrive spread out.
    y = static_cast<int16_t>(-8 * random(25));
    imageTimer = kImageFrames;
    hits = kHitsToKill;
    x = static_cast<int16_t>(8 * random(40));
    active = 1;
}

// Does not look at shotActive: a shot at rest lies at x 500 and never matches.
void Bee::testShot()
{
    const int16_t shotX = world.shotX;
    const int16_t shotY = world.shotY;
    // Strict at both ends: with y 40, only shot rows 41 to 46 hit.
    if (y < shotY && shotY < y + 7 && x < shotX && shotX < x + 7) {
        --hits;
        world.shotActive = 0;
    }
}

void Bee::die()
{
    active = 0;
    awardPoints(kPoints);
    restoreBox(x, y, kBeeSize, kBeeSize, kClipRows);
}

void Bee::fall()
{
    y = static_cast<int16_t>(y + 1);
    draw();
    imageTimer = static_cast<int16_t>(imageTimer - 1);
    // The timer passes through 8 down to 0 before wrapping, so each image lasts nine frames.
    if (imageTimer < 0) {
        imageTimer = kImageFrames;
    }
    // The generator is drawn on only within these rows; an extra draw would shift the numbers
    // later callers get. At y 100 the mushroom goes to row 12.
    if (y >= kFirstDropY && y <= kLastDropY && random(100) < kDropChancePercent) {
        mushroomField.appendFieldChange(static_cast<int16_t>(x >> 3), static_cast<int16_t>(y >> 3), kWholeMushroom);
    }
}

void Bee::draw()
{
    if (imageTimer == 0) {
        sprite = sprite == BeeImages[0] ? BeeImages[1] : BeeImages[0];
    }
    drawImage(x, y, sprite, kBeeSize, kBeeSize, kClipRows);
    // The bee only ever moves down, so the row above it is the whole trail.
    if (8 < y && y <= 200) {
        // Runs from y 9, uncovering row 8, to y 200, uncovering row 199, so it needs no clipping.
        restoreBox(x, y - 1, kBeeSize, 1, kClipNone);
    }
}

void Bee::testShooter()
{
    const int16_t sx = world.shooterX;
    const int16_t sy = world.shooterY;
    // With the shooter at x 100, a bee at x 94 to 106 is close enough.
    if (sx - 7 < x && x < sx + 7 && sy - 7 < y && y < sy + 7) {
        world.shooterHit = 1;
    }
}

}  // namespace tangleroo
