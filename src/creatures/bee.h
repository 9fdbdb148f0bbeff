// The bee: while the player area holds no mushroom every waiting bee takes off, enters in a
// random cell column above the screen and falls straight down, sowing whole mushrooms at
// random on its way. Two hits of the shot kill it.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int kBeeSize = 8;
constexpr int kBeeImageCount = 2;
// Wings raised, wings lowered.
extern const uint8_t* const BeeImages[kBeeImageCount];

class Bee {
public:
    Bee();
    void reset();
    void update();

    int16_t x = 0;  // left edge, a cell column times 8
    int16_t y = 0;  // top edge; negative above the screen, up to 201
    uint8_t active = 0;
    uint8_t hits = 0;        // hits still needed to kill it
    int16_t imageTimer = 0;  // counts down 8..0 between image changes
    const uint8_t* sprite = nullptr;

private:
    void enter();
    void testShot();
    void die();
    void fall();
    void draw();
    void testShooter();
};

constexpr int kBeesCapacity = 21;
extern Bee bees[kBeesCapacity];

}  // namespace tangleroo
