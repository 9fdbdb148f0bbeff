// The beetle walks a U through the lower field: in along pixel row 120 from beyond one
// side, down that edge, across the bottom row, up again somewhere past the middle and out
// through the far side. Every mushroom it stands on turns hard. One shot kills it for 500
// points; touching the shooter kills the shooter.
#pragma once

#include <array>
#include <cstdint>

#include "display/image_transforms.h"

namespace tangleroo {

using BeetleImage = Image<8, 8>;
// The right-facing pair (legs together; shell a pixel higher with the legs spread), then
// the same pair facing left.
extern const std::array<BeetleImage, 4> BeetleImages;

class Beetle {
public:
    // Waiting with appearTimer 0, so it enters in its first update; entry sets the rest.
    Beetle();
    // At every life start: off the field, entering again in the life's first frame.
    void reset();
    void update();

    int16_t x = 0;  // left edge of the image
    int16_t y = 0;  // top edge: 120 on entry, 192 along the bottom
    uint8_t active = 0;
    uint16_t fromLeft = 0;  // 1: in at the left, down the left edge, right along the bottom
    const uint8_t* sprite = nullptr;
    int16_t phase = 0;       // 0 walk in, 1 down the edge, 2 across the bottom, 3 climb, 4 walk out
    int16_t imageTimer = 0;  // frames since the last image change, 0..7
    int16_t appearTimer = 0;

private:
    void enter();
    void walkPath();
    bool turnsUpFromBottom() const;
    void animate();
    void takeShot();
    void hardenMushroom() const;
    void touchShooter() const;
    void draw() const;
};

constexpr int kBeetlesCapacity = 11;
extern Beetle beetles[kBeetlesCapacity];

}  // namespace tangleroo
