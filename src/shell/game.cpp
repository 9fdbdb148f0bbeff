#include "shell/game.h"

#include <utility>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "dump/state_dump.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "player/shooter.h"
#include "player/status_line.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "shell/frame.h"
#include "shell/pacing.h"
#include "world/levels.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// Only a game played with the default rules goes to the high-score list.
constexpr int16_t kDefaultDifficulty = 1;
constexpr int16_t kDefaultShooters = 8;

template <typename Creature>
void resetEntries(Creature* table, int16_t count)
{
    for (int i = 0; i < count; ++i) table[i].reset();
}

bool playedByDefaultRules()
{
    return settings.difficultyLevel == kDefaultDifficulty && settings.invincible != 0 &&
           settings.numPlayers == kDefaultShooters;
}

std::function<void(const GameEnd&)> gameEndWatcher;

}  // namespace

void watchGameEnds(std::function<void(const GameEnd&)> watcher) { gameEndWatcher = std::move(watcher); }

const FramePacer& framePacing() { return pacer; }

std::string dumpGameState() { return gameStateJson({framesThisGame, pacer.calibrationPolls(), pacer.delayLoops()}); }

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
    drawBestScore(highScores.scores[0]);
    drawLevel();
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
    if (gameEndWatcher) gameEndWatcher({world.score, world.level, playedByDefaultRules()});

    // The original's game over: the last picture stays until any key, with nothing on it to
    // say so. That manner is kept; the window and the page say it beside the picture.
    pc::getch();
    if (playedByDefaultRules()) enterHighScore(findHighScorePlace());
}

}  // namespace tangleroo
