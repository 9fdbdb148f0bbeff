// The worm: a bonus target crawling across the field just above the player area, along
// pixel row 112, 120 or 128.
#pragma once

#include <array>

#include "creatures/bonus_target.h"

namespace tangleroo {

// The left-facing pair (humped high; two low humps), then the same pair facing right.
extern const std::array<BonusTargetImage, 4> WormImages;
extern const BonusTargetKind kWormKind;

class Worm : public BonusTarget {
public:
    void update();
};

constexpr int kWormsCapacity = 10;
extern Worm worms[kWormsCapacity];

}  // namespace tangleroo
