/*
 * Advances the game by one frame in a fixed order, working on the shared world and settings
 * records and the global creature tables. The field is brought up to date first and the player
 * area scanned next, so the creatures act on current flags. Score, awards and level follow the
 * updates that may change them. Ending a life is only flagged here: runGame's loops read the flags
 * once the frame is over.
 */
#include "shell/frame.h"

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "field/mushroom_field.h"
#include "input/mouse.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "player/score.h"
#include "player/shooter.h"
#include "player/status_line.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo {

uint32_t framesThisGame = 0;

namespace {

constexpr int16_t kRightButton = 1;
constexpr unsigned kResumeDelayMs = 300;

// Nothing else runs while the right button is used: held, released, then pressed again.
void pauseWhileRightButtonUsed()
{
    int16_t x = 0;
    int16_t y = 0;
    if (!mouseButtonDown(kRightButton, x, y)) return;
    while (mouseButtonDown(kRightButton, x, y)) {
    }
    while (mouseButtonUp(kRightButton, x, y)) {
    }
    // A second press still held at the next frame would start another pause; the delay gives time
    // to let go.
    pc::delay(kResumeDelayMs);
}

template <typename Creature>
void updateEntries(Creature* table, int16_t count)
{
    for (int i = 0; i < count; ++i) table[i].update();
}

void countDownSound()
{
    // Without this return the unsigned count would wrap from 0 to 65535. A count of 1, as set by
    // setUpGame, reaches 0 in this frame and silences the speaker.
    if (world.soundTimer == 0) return;
    --world.soundTimer;
    if (world.soundTimer == 0) pc::nosound();
}

// The next level (after the last comes the first), its counts and its number on the status
// line, then its wave and its colours.
void completeLevel()
{
    ++world.level;
    if (world.level > kLastLevel) world.level = 1;
    // The new counts take effect in the next frame's loops. From level 50 to 51, segments go from
    // 10 to 11 and bees from 2 to 3.
    setCountsForLevel();
    drawLevel();
    resetMillipede();
    advanceLevelPalette();
}

void readKey()
{
    if (!pc::kbhit()) return;
    if (pc::getch() != pc::key::kEscape) return;
    // Both fields are needed: with shooters left, runGame would answer the ended life by starting
    // another.
    world.lifeRunning = 0;
    world.playersLeft = 0;
    mouseResetAll();
}

}  // namespace

void runFrame()
{
    pauseWhileRightButtonUsed();

    if (world.pendingShiftsUp != 0) mushroomField.shiftFieldUp();
    if (world.pendingShiftsDown != 0) mushroomField.shiftFieldDown();
    // Creatures queue their changes during their updates, so a mushroom dropped in one frame
    // reaches the field in the next.
    if (fieldChangeCount != 0) mushroomField.applyFieldChanges();

    world.playerAreaClear = scanPlayerArea() == 0 ? 1 : 0;
    world.playerAreaHasMushrooms = world.playerAreaClear == 0 ? 1 : 0;

    // Every group of creatures sees a freshly moved shot.
    updateShooter();
    updateEntries(mosquitoes, settings.numMosquitoes);
    updateShooter();
    updateEntries(millipedeSegments, settings.numSegments);
    updateShooter();
    updateEntries(bees, settings.numBees);
    updateShooter();
    updateEntries(spiders, settings.numSpiders);
    updateShooter();
    updateEntries(dragonflies, settings.numDragonflies);
    updateEntries(earwigs, settings.numEarwigs);
    updateEntries(beetles, settings.numBeetles);
    updateEntries(worms, settings.numWorms);
    updateShooter();

    countDownSound();

    writeScoreText(world.score, world.scoreText);
    drawScore(world.scoreText);

    if (world.bonusPoints >= kExtraShooterPoints) awardExtraShooter();
    if (world.segmentsLeft == 0) completeLevel();

    readKey();
    ++framesThisGame;
}

}  // namespace tangleroo
