#include "shell/game.h"

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "input/mouse.h"
#include "pc/dos.h"
#include "player/score.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "shell/frame.h"
#include "shell/pacing.h"
#include "world/levels.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr int kStatusRow = 1;
constexpr int kBestScoreColumn = 20;
constexpr int kLevelColumn = 34;

// The shooter's range, in driver units: twice the screen pixels horizontally, so the
// shooter's left edge stays within x 0..312 and its top edge within y 144..192.
constexpr int16_t kShooterStartX = 158;
constexpr int16_t kShooterStartY = 192;
constexpr int16_t kDriverRightLimit = 624;
constexpr int16_t kDriverTopLimit = 144;
constexpr int16_t kDriverBottomLimit = 192;
constexpr int16_t kDriverStartX = 2 * kShooterStartX;
// No hand moves the mouse this fast, so the driver never doubles the motion.
constexpr uint16_t kDoubleSpeedThreshold = 10000;
constexpr int16_t kMickeysPerEightPixelsX = 4;
constexpr int16_t kMickeysPerEightPixelsY = 8;

// Only a game played with the default rules goes to the high-score list.
constexpr int16_t kDefaultDifficulty = 1;
constexpr int16_t kDefaultShooters = 8;

template <typename Creature>
void resetEntries(Creature* table, int16_t count)
{
    for (int i = 0; i < count; ++i) table[i].reset();
}

void drawStatusTexts()
{
    pc::gotoxy(kBestScoreColumn, kStatusRow);
    pc::printf("HI:%lu", static_cast<unsigned long>(highScores.scores[0]));
    pc::gotoxy(kLevelColumn, kStatusRow);
    pc::printf("Lvl:%i", world.level);
}

bool playedByDefaultRules()
{
    return settings.difficultyLevel == kDefaultDifficulty && settings.invincible != 0 &&
           settings.numPlayers == kDefaultShooters;
}

}  // namespace

const FramePacer& framePacing() { return pacer; }

void resetCreatures()
{
    resetEntries(spiders, settings.numSpiders);
    resetEntries(bees, settings.numBees);
    resetEntries(mosquitoes, settings.numMosquitoes);
    resetEntries(dragonflies, settings.numDragonflies);
    resetEntries(beetles, settings.numBeetles);
    resetEntries(earwigs, settings.numEarwigs);
    resetEntries(worms, settings.numWorms);
}

void resetShooter()
{
    world.shooterY = kShooterStartY;
    world.shooterX = kShooterStartX;
    mouseDriverReset();
    hideMouseCursor();
    mouseDriverEnable();
    mouseSetDoubleSpeedThreshold(kDoubleSpeedThreshold);
    mouseSetHorizontalRange(0, kDriverRightLimit);
    mouseSetVerticalRange(kDriverTopLimit, kDriverBottomLimit);
    mouseSetPosition(kDriverStartX, kShooterStartY);
    mouseSetMickeyRatio(kMickeysPerEightPixelsX, kMickeysPerEightPixelsY);
    world.shooterHit = 0;
}

void setUpGame()
{
    setVideoMode(pc::kModeGraphics);
    clearPalette();
    buildGamePalette();
    loadPalette();
    mushroomField.newField();

    world.playersLeft = settings.numPlayers;
    world.level = settings.difficultyLevel;
    setCountsForLevel();
    world.score = 0;
    world.bonusPoints = 0;
    world.soundTimer = 1;  // the first frame silences the speaker
    framesThisGame = 0;
    pc::flushStdin();
}

void startLife()
{
    world.lifeRunning = 1;
    reseedRandom();
    showPlayfield();
    resetCreatures();
    resetMillipede();
    drawSpareShooters();
    drawStatusTexts();
    resetShooter();
    pacer.calibrate();
}

void runGame()
{
    setUpGame();

    // Every update after a death in the same frame still runs, so two creatures touching the
    // shooter in one frame take two shooters; the last life may leave the count below 0.
    while (world.playersLeft > 0) {
        startLife();
        while (world.lifeRunning != 0) {
            runFrame();
            pacer.afterFrame();
        }
        pc::nosound();
    }

    pc::getch();
    if (playedByDefaultRules()) enterHighScore(findHighScorePlace());
}

}  // namespace tangleroo
