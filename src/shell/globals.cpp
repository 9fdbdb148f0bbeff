// Every global object of the game, defined in one place so that they are constructed in
// this order before main runs: the two screen buffers, the mushroom field, then the
// creature tables, each element by its class's constructor in index order; and the one
// function that puts all of the game's state back as it was then.
#include "shell/globals.h"

#include <algorithm>
#include <cstring>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "input/mouse.h"
#include "player/shooter.h"
#include "scores/high_score_table.h"
#include "shell/frame.h"
#include "shell/pacing.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

GameSettings settings;
WorldState world;

uint8_t* BackgroundBuffer = new uint8_t[kScreenBytes]();
uint8_t* PictureBuffer = new uint8_t[kScreenBytes]();

MushroomField mushroomField;

Spider spiders[kSpidersCapacity];
Bee bees[kBeesCapacity];
Mosquito mosquitoes[kMosquitoesCapacity];
Dragonfly dragonflies[kDragonfliesCapacity];
Earwig earwigs[kEarwigsCapacity];
Beetle beetles[kBeetlesCapacity];
Worm worms[kWormsCapacity];
MillipedeSegment millipedeSegments[kMillipedeSegmentsCapacity];

FramePacer pacer;

namespace {

// One record of each kind as its constructor leaves it before main. Constructors reseed the
// generator from the calendar, so they are built here, on the PC that has no host yet: built
// again during a run they would cost PC time and change what the run shows.
const Spider kSpiderAtLoad;
const Bee kBeeAtLoad;
const Mosquito kMosquitoAtLoad;
const Dragonfly kDragonflyAtLoad;
const Earwig kEarwigAtLoad;
const Beetle kBeetleAtLoad;
const Worm kWormAtLoad;
const MillipedeSegment kSegmentAtLoad;
// Taken after every constructor above has drawn on or reseeded the generator.
const uint32_t kRandomStateAtLoad = randomState();

template <typename Creature, size_t Capacity>
void resetTable(Creature (&table)[Capacity], const Creature& atLoad)
{
    std::fill(std::begin(table), std::end(table), atLoad);
}

// The program frees both buffers on its way out; a run after that needs them again.
void resetScreenBuffer(uint8_t*& buffer)
{
    if (buffer == nullptr) buffer = new uint8_t[kScreenBytes];
    std::memset(buffer, 0, kScreenBytes);
}

}  // namespace

void resetGameGlobals()
{
    settings = GameSettings{};
    world = WorldState{};

    std::memset(mushroomGrid, kEmpty, sizeof mushroomGrid);
    std::fill(std::begin(fieldChangeQueue), std::end(fieldChangeQueue), FieldChange{});
    fieldChangeCount = 0;
    std::memset(segmentOccupancy, 0, sizeof segmentOccupancy);

    resetScreenBuffer(BackgroundBuffer);
    resetScreenBuffer(PictureBuffer);
    currentPalette = Palette{};

    resetTable(spiders, kSpiderAtLoad);
    resetTable(bees, kBeeAtLoad);
    resetTable(mosquitoes, kMosquitoAtLoad);
    resetTable(dragonflies, kDragonflyAtLoad);
    resetTable(earwigs, kEarwigAtLoad);
    resetTable(beetles, kBeetleAtLoad);
    resetTable(worms, kWormAtLoad);
    resetTable(millipedeSegments, kSegmentAtLoad);
    restoreRandomState(kRandomStateAtLoad);

    // A run that ended inside a screen leaves that screen's regions behind.
    clearClickRegions();
    highScores = HighScoreTable{};
    unsavedHighScores = HighScoreTable{};
    shooterImage = &kNormalShooterImage;
    framesThisGame = 0;
    pacer = FramePacer{};
}

}  // namespace tangleroo
