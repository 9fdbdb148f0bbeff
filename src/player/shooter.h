// The player's figure and its one shot. The shooter's position, the shot and the hit flag
// live in WorldState; only the image being shown lives here.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

using ShooterImage = std::array<uint8_t, 64>;  // 8 x 8, row by row, 0 transparent
using ShotImage = std::array<uint8_t, 16>;     // 2 x 8

extern const ShooterImage kNormalShooterImage;
extern const ShooterImage kFiringShooterImage;  // the bolt has left: columns 3 and 4 empty
extern const ShotImage kShotImage;              // the bolt: columns 3 and 4 of the normal image

// The normal image, or the firing image while the button is held.
extern const ShooterImage* shooterImage;

// At every life start: the shooter at its place, the mouse confined to the player area.
void resetShooter();
// One step of the shooter and its shot toward the mouse; runs six times per frame. Plays
// the death sound and ends the life when a creature has touched a killable shooter.
void updateShooter();

}  // namespace tangleroo
