// The earwig and the worm are the same creature on different rows with different images:
// a bonus target that crosses the screen along one pixel row from beyond one side to
// beyond the other, one pixel a frame, harmless to the field and to the shooter, worth
// 2000 points and a low tone when shot.
#pragma once

#include <array>
#include <cstdint>

#include "display/image_transforms.h"

namespace tangleroo {

using BonusTargetImage = Image<16, 8>;

// What tells one kind of bonus target from the other.
struct BonusTargetKind {
    int16_t topRow;    // the highest pixel row it may cross along
    int16_t rowCount;  // rows to choose from, 8 pixels apart from topRow down
    const std::array<BonusTargetImage, 4>& images;
    int firstRightFacing;  // index in images of the first of the right-facing pair
    int firstLeftFacing;
};

class BonusTarget {
public:
    // Waiting with appearTimer 0, so it enters in its first update; entry sets the rest.
    BonusTarget() = default;
    // At every life start: off the field; appearTimer keeps counting where it was.
    void reset();

    int16_t x = 0;  // left edge of the image
    int16_t y = 0;  // top edge, fixed while it crosses
    uint8_t active = 0;
    uint16_t fromLeft = 0;  // 1: in at the left, walking right
    const uint8_t* sprite = nullptr;
    int16_t imageTimer = 0;  // frames since the last image change, 0..8
    int16_t appearTimer = 0;

protected:
    void update(const BonusTargetKind& kind);

private:
    void enter(const BonusTargetKind& kind);
    void animate(const BonusTargetKind& kind);
    void walk();
    void takeShot();
    void draw() const;
};

}  // namespace tangleroo
