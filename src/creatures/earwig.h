// The earwig: a bonus target crossing the upper field along one of the pixel rows
// 16 to 80.
#pragma once

#include <array>

#include "creatures/bonus_target.h"

namespace tangleroo {

// The right-facing pair (forceps spread; forceps closed and legs swept back), then the
// same pair facing left.
extern const std::array<BonusTargetImage, 4> EarwigImages;
extern const BonusTargetKind kEarwigKind;

class Earwig : public BonusTarget {
public:
    void update();
};

constexpr int kEarwigsCapacity = 10;
extern Earwig earwigs[kEarwigsCapacity];

}  // namespace tangleroo
