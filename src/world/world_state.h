// The player's settings and the state of the game in progress: plain records of plain
// fields, read and written in place by every part of the game. Widths are behaviour.
#pragma once

#include <cstdint>

#include "world/playfield.h"

namespace tangleroo {

struct GameSettings {
    int16_t difficultyLevel = 1;  // 1..500: the level every game starts at
    uint16_t invincible = 1;      // 0: the shooter cannot be killed ("Yes" on the options screen)
    uint16_t soundEffects = 1;    // 0: each blocking effect plays a short substitute tone
    int16_t numPlayers = 8;       // 1..8 shooters per game
    uint16_t numMushrooms = 125;  // 0..720 sown into each new field
    // Entries of each creature table that take part; always what setCountsForLevel derives.
    int16_t numSegments = 0;  // the sentinel record included
    int16_t numSpiders = 0;
    int16_t numBees = 0;
    int16_t numMosquitoes = 0;
    int16_t numDragonflies = 0;
    int16_t numEarwigs = 0;
    int16_t numBeetles = 0;
    int16_t numWorms = 0;
};

struct WorldState {
    int16_t level = 1;
    int16_t playersLeft = 0;   // the shooter in play included; 0..99
    uint16_t lifeRunning = 0;  // 0 ends the life after the current frame
    int16_t segmentsLeft = 0;
    uint32_t score = 0;
    uint16_t bonusPoints = 0;  // toward the next extra shooter
    char scoreText[11] = {};   // score in decimal, rebuilt every frame
    uint16_t soundTimer = 0;   // frames until the frame silences the speaker
    uint16_t playerAreaClear = 0;
    uint16_t playerAreaHasMushrooms = 0;
    int16_t shooterX = 158;
    int16_t shooterY = kPlayerAreaBottom;
    int16_t shotX = kShotRestingX;  // kShotRestingX: no shot on the screen
    int16_t shotY = 0;
    uint8_t shotActive = 0;
    uint16_t shooterHit = 0;
    uint16_t pendingShiftsUp = 0;
    uint16_t pendingShiftsDown = 0;
};

extern GameSettings settings;
extern WorldState world;

// Awards add the same amount to the score and to the points toward an extra shooter.
inline void awardPoints(uint16_t points)
{
    world.score += points;
    world.bonusPoints = static_cast<uint16_t>(world.bonusPoints + points);
}

}  // namespace tangleroo
