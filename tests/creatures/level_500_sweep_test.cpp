// Long runs of whole game frames at level 500, where every kind takes part in its largest
// numbers, with a shooter that roams the player area and fires at random. After every frame
// the same invariants hold: every table within its capacity, the field's queue within its
// table and inside the grid, every cell a kind the grid knows, the shooter inside its area,
// every figure where it can stand, and nothing drawn outside the playfield (the status line
// shows only its own items, the bytes next to the screen are untouched, and every pixel that
// changed lies where a figure or a mushroom was or went).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "creatures/creature_tables.h"
#include "creatures/millipede_images.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/game_stage.h"
#include "shell/globals.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr int kStatusRows = 8;
constexpr int kFramesPerPlayerAreaChange = 450;

// One long run: its dice, its length, and how often it starts a new life (which brings the
// spiders back and a full wave); 0 plays one life throughout.
struct SweepRun {
    uint32_t seed;
    int frames;
    int framesPerLife;
    bool changesPlayerArea;  // empties it and sows it in turn, so every kind gets its turns
};

const SweepRun kRuns[] = {
    {500, 12000, 3000, true},
    {5, 30000, 0, false},
};

// What the status line may show: the score's digits, the console's text, the spare shooters.
constexpr std::array<bool, 256> kStatusLineIndexes = [] {
    std::array<bool, 256> shown{};
    for (const uint8_t index :
         {0x00, 0x07, 0x0f, 0x10, 0x20, 0x09, 0x0b, 0x0d, 0x52, 0x54, 0x56, 0x58, 0x5a, 0x5c, 0x5e}) {
        shown[index] = true;
    }
    return shown;
}();

enum Kind { kSpiders, kBees, kMosquitoes, kDragonflies, kEarwigs, kBeetles, kWorms, kSegments, kKinds };
const char* const kKindNames[kKinds] = {"spider", "bee",    "mosquito", "dragonfly",
                                        "earwig", "beetle", "worm",     "segment"};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where an update may change pixels: its box, with the strips it restores around it.
Box reach(const Spider& s) { return {s.x - 1, s.y - 1, kSpiderWidth + 2, kSpiderHeight + 2}; }
Box reach(const Bee& s) { return {s.x, s.y - 1, kBeeSize, kBeeSize + 1}; }
Box reach(const Mosquito& s) { return {s.x, s.y, kMosquitoSize, kMosquitoSize + 1}; }
Box reach(const Dragonfly& s) { return {s.x, s.y, 20, 16}; }
Box reach(const Earwig& s) { return {s.x - 1, s.y - 1, 18, 10}; }
Box reach(const Beetle& s) { return {s.x - 1, s.y - 1, 10, 10}; }
Box reach(const Worm& s) { return {s.x - 1, s.y - 1, 18, 10}; }
Box reach(const MillipedeSegment& s) { return {s.x - 1, s.y - 1, kSegmentSize + 2, kSegmentSize + 2}; }

bool takesPart(const MillipedeSegment& s) { return s.alive != 0; }
template <typename Creature>
bool takesPart(const Creature& s)
{
    return s.active != 0;
}

bool standsWhereItCan(const Spider& s) { return s.x >= -16 && s.x <= 320 && s.y >= 112 && s.y <= 192; }
bool standsWhereItCan(const Bee& s) { return s.x % 8 == 0 && s.x >= 0 && s.x <= 312 && s.y >= -192 && s.y <= 201; }
bool standsWhereItCan(const Mosquito& s) { return s.x >= 0 && s.x <= 312 && s.y >= -192 && s.y <= 200; }
bool standsWhereItCan(const Dragonfly& s) { return s.x > -150 && s.x < 450 && s.y >= -192 && s.y < 202; }
bool standsWhereItCan(const Earwig& s) { return s.y >= 16 && s.y <= 80 && s.y % 8 == 0; }
bool standsWhereItCan(const Beetle& s) { return s.y >= 120 && s.y <= 192; }
bool standsWhereItCan(const Worm& s) { return s.y >= 112 && s.y <= 128 && s.y % 8 == 0; }
// Every record of the wave, the sentinel's and the dead ones' included.
bool standsWhereItCan(const MillipedeSegment& s) { return s.x >= 0 && s.x <= 312 && s.y <= 192; }

class Level500Sweep : public GameStage {
protected:
    // What a run has been through, summed over the sweep.
    int tookPart[kKinds] = {};
    int shot[kKinds] = {};
    int shiftsUp = 0;
    int shiftsDown = 0;
    int framesAtLevel500 = 0;
    int16_t largestWave = 0;

    void sweep(const SweepRun& run);

    // The screen, the grid, the queue and every figure as the frame found them.
    std::vector<uint8_t> shown = std::vector<uint8_t>(kScreenBytes);
    std::vector<uint8_t> gridBefore = std::vector<uint8_t>(kGridColumns * kGridRows);
    std::vector<FieldChange> queueBefore;
    std::vector<Box> boxesBefore;
    std::vector<uint8_t> partBefore;
    // Where each table's records start in the two above, and how many it had: a level
    // completed in the frame changes the counts.
    size_t firstBefore[kKinds] = {};
    int countBefore[kKinds] = {};
    std::vector<uint8_t> allowed = std::vector<uint8_t>(kScreenBytes);
    bool fieldScrolls = false;
    int shooterXBefore = 0;
    int shooterYBefore = 0;
    int shotXBefore = 0;
    uint8_t shotWasActive = 0;
    uint32_t scoreBefore = 0;

    template <typename Creature>
    void lookAt(const Creature* table, int16_t count, Kind kind)
    {
        firstBefore[kind] = partBefore.size();
        countBefore[kind] = count;
        for (int i = 0; i < count; ++i) {
            boxesBefore.push_back(reach(table[i]));
            partBefore.push_back(takesPart(table[i]) ? 1 : 0);
        }
    }

    void lookBeforeFrame()
    {
        std::memcpy(shown.data(), screen(), kScreenBytes);
        gridBefore.assign(mushroomGrid, mushroomGrid + sizeof mushroomGrid);
        queueBefore = queuedChanges();
        fieldScrolls = world.pendingShiftsUp != 0 || world.pendingShiftsDown != 0;
        shotWasActive = world.shotActive;
        scoreBefore = world.score;
        boxesBefore.clear();
        partBefore.clear();
        lookAt(spiders, settings.numSpiders, kSpiders);
        lookAt(bees, settings.numBees, kBees);
        lookAt(mosquitoes, settings.numMosquitoes, kMosquitoes);
        lookAt(dragonflies, settings.numDragonflies, kDragonflies);
        lookAt(earwigs, settings.numEarwigs, kEarwigs);
        lookAt(beetles, settings.numBeetles, kBeetles);
        lookAt(worms, settings.numWorms, kWorms);
        lookAt(millipedeSegments, settings.numSegments, kSegments);
        shooterXBefore = world.shooterX;
        shooterYBefore = world.shooterY;
        shotXBefore = world.shotX;
    }

    void allow(const Box& box)
    {
        const int left = std::max(box.x, 0);
        const int right = std::min(box.x + box.width, kScreenWidth);
        for (int y = std::max(box.y, kStatusRows); y < std::min(box.y + box.height, kScreenHeight); ++y) {
            if (left < right) std::memset(allowed.data() + y * kScreenWidth + left, 1, right - left);
        }
    }

    void allowCell(int column, int row) { allow({column * 8, row * 8, 8, 8}); }

    template <typename Creature>
    ::testing::AssertionResult checkTable(const Creature* table, int16_t count, int capacity, Kind kind)
    {
        if (count < 0 || count > capacity) {
            return ::testing::AssertionFailure() << kKindNames[kind] << " count " << count << " beyond " << capacity;
        }
        const bool scored = world.score > scoreBefore && shotWasActive != 0;
        for (int i = 0; i < count; ++i) {
            const Creature& creature = table[i];
            const bool wasInPart = i < countBefore[kind] && partBefore[firstBefore[kind] + i] != 0;
            if ((takesPart(creature) || kind == kSegments) && !standsWhereItCan(creature)) {
                return ::testing::AssertionFailure()
                       << kKindNames[kind] << " " << i << " stands at (" << creature.x << ", " << creature.y << ")";
            }
            if (takesPart(creature)) ++tookPart[kind];
            if (wasInPart && !takesPart(creature) && scored) ++shot[kind];
            allow(reach(creature));
        }
        // Records beyond a count that dropped in the frame moved before it dropped.
        for (int i = count; i < countBefore[kind]; ++i) allow(reach(table[i]));
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult checkAfterFrame(const std::vector<uint8_t>& cells, uint8_t mode)
    {
        if (machine.video().mode() != mode || textCells() != cells) {
            return ::testing::AssertionFailure() << "the bytes next to the screen changed";
        }
        if (fieldChangeCount > kFieldChangePlaces) {
            return ::testing::AssertionFailure() << "the queue holds " << fieldChangeCount;
        }
        for (const FieldChange& change : queuedChanges()) {
            if (change.column < 0 || change.column >= kGridColumns || change.row < 1 || change.row >= kGridRows ||
                change.kind > kHardMushroom) {
                return ::testing::AssertionFailure()
                       << "queued (" << change.column << ", " << change.row << ", kind " << int{change.kind} << ")";
            }
        }
        for (int column = 0; column < kGridColumns; ++column) {
            // Row 0 lies under the status line: no mushroom, not even from a segment shot there.
            if (gridCell(column, 0) != kEmpty) return ::testing::AssertionFailure() << "a mushroom in row 0";
            for (int row = 1; row < kGridRows; ++row) {
                if (gridCell(column, row) > kHardMushroom) {
                    return ::testing::AssertionFailure()
                           << "cell (" << column << ", " << row << ") is " << int{gridCell(column, row)};
                }
            }
        }
        if (world.shooterX < 0 || world.shooterX > 312 || world.shooterY < 144 || world.shooterY > 192) {
            return ::testing::AssertionFailure()
                   << "the shooter at (" << world.shooterX << ", " << world.shooterY << ")";
        }

        std::fill(allowed.begin(), allowed.end(), 0);
        for (const Box& box : boxesBefore) allow(box);
        ::testing::AssertionResult tables = checkTable(spiders, settings.numSpiders, kSpidersCapacity, kSpiders);
        if (tables) tables = checkTable(bees, settings.numBees, kBeesCapacity, kBees);
        if (tables) tables = checkTable(mosquitoes, settings.numMosquitoes, kMosquitoesCapacity, kMosquitoes);
        if (tables) tables = checkTable(dragonflies, settings.numDragonflies, kDragonfliesCapacity, kDragonflies);
        if (tables) tables = checkTable(earwigs, settings.numEarwigs, kEarwigsCapacity, kEarwigs);
        if (tables) tables = checkTable(beetles, settings.numBeetles, kBeetlesCapacity, kBeetles);
        if (tables) tables = checkTable(worms, settings.numWorms, kWormsCapacity, kWorms);
        if (tables) {
            tables = checkTable(millipedeSegments, settings.numSegments, kMillipedeSegmentsCapacity, kSegments);
        }
        if (!tables) return tables;
        return checkPixels();
    }

    ::testing::AssertionResult checkPixels()
    {
        const uint8_t* now = screen();
        for (int at = 0; at < kStatusRows * kScreenWidth; ++at) {
            if (!kStatusLineIndexes[now[at]]) {
                return ::testing::AssertionFailure() << "index " << int{now[at]} << " at (" << at % kScreenWidth << ", "
                                                     << at / kScreenWidth << ") of the status line";
            }
        }
        // A scroll moves every mushroom: only the bytes next to the screen tell a stray write then.
        if (fieldScrolls) return ::testing::AssertionSuccess();
        // The shooter steps toward the mouse six times a frame, and a shot fired in the frame
        // leaves from wherever it stood then: the shot's columns are its flight path.
        const int left = std::min<int>(shooterXBefore, world.shooterX);
        const int right = std::max<int>(shooterXBefore, world.shooterX) + 8;
        const int top = std::min<int>(shooterYBefore, world.shooterY);
        const int bottom = std::max<int>(shooterYBefore, world.shooterY) + 8;
        allow({left - 1, top - 1, right - left + 2, bottom - top + 2});
        allow({left, 0, right - left, kScreenHeight});
        allow({shotXBefore - 1, 0, 4, kScreenHeight});
        allow({world.shotX - 1, 0, 4, kScreenHeight});
        for (const FieldChange& change : queueBefore) allowCell(change.column, change.row);
        for (int column = 0; column < kGridColumns; ++column) {
            for (int row = 0; row < kGridRows; ++row) {
                if (gridBefore[column * kGridRows + row] != gridCell(column, row)) allowCell(column, row);
            }
        }
        for (int y = kStatusRows; y < kScreenHeight; ++y) {
            const int first = y * kScreenWidth;
            if (std::memcmp(now + first, shown.data() + first, kScreenWidth) == 0) continue;
            for (int at = first; at < first + kScreenWidth; ++at) {
                if (now[at] != shown[at] && allowed[at] == 0) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << at - first << ", " << y << ") changed, away from every figure";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<uint8_t> textCells() const
    {
        std::vector<uint8_t> cells;
        for (int row = 0; row < pc::Video::kTextRows; ++row) {
            for (int column = 0; column < pc::Video::kMaxTextColumns; ++column) {
                cells.push_back(machine.video().cell(column, row).character);
                cells.push_back(machine.video().cell(column, row).attribute);
            }
        }
        return cells;
    }

    // Empties the player area, or sows a few mushrooms in it.
    static void changePlayerArea(bool clear, std::mt19937& dice)
    {
        if (clear) {
            for (int16_t column = 0; column < kGridColumns; ++column) {
                for (int16_t row = kPlayerAreaFirstRow; row < kGridRows; ++row) {
                    mushroomField.appendFieldChange(column, row, kEmpty);
                }
            }
            return;
        }
        for (int i = 0; i < 12; ++i) {
            mushroomField.appendFieldChange(static_cast<int16_t>(dice() % kGridColumns),
                                            static_cast<int16_t>(kPlayerAreaFirstRow + dice() % 6),
                                            static_cast<uint8_t>(1 + dice() % 4));
        }
    }
};

void Level500Sweep::sweep(const SweepRun& run)
{
    resetGameGlobals();
    GameStage::play([&] {
        settings.difficultyLevel = 500;
        settings.invincible = 0;  // the shooter lives through the whole run
        settings.numMushrooms = GameSettings{}.numMushrooms;
        setUpGame();
        startLife();
        std::mt19937 dice(run.seed);
        for (int frame = 0; frame < run.frames; ++frame) {
            if (run.framesPerLife != 0 && frame > 0 && frame % run.framesPerLife == 0) startLife();
            if (run.changesPlayerArea && frame % kFramesPerPlayerAreaChange == 0) {
                changePlayerArea(frame / kFramesPerPlayerAreaChange % 2 == 0, dice);
            }
            if (frame % 40 == 0) pointMouseAt(static_cast<int>(dice() % 320), 144 + static_cast<int>(dice() % 56));
            if (frame % 7 == 0) holdButton(0, dice() % 4 != 0);
            shiftsUp += world.pendingShiftsUp != 0;
            shiftsDown += world.pendingShiftsDown != 0;
            const std::vector<uint8_t> cells = textCells();
            const uint8_t mode = machine.video().mode();
            lookBeforeFrame();
            runFrame();
            pc::delay(1);
            ASSERT_TRUE(checkAfterFrame(cells, mode)) << "seed " << run.seed << " frame " << frame;
            if (world.level == 500) ++framesAtLevel500;
            largestWave = std::max(largestWave, settings.numSegments);
            ASSERT_EQ(world.lifeRunning, 1) << "seed " << run.seed << " frame " << frame;
        }
        holdButton(0, false);
    });
}

TEST_F(Level500Sweep, EveryFrameKeepsEveryTableFigureAndPixelWhereTheyBelong)
{
    for (const SweepRun& run : kRuns) {
        sweep(run);
        if (HasFatalFailure()) return;
    }

    // The sweep has been through what it is meant to try.
    for (int kind = 0; kind < kKinds; ++kind) EXPECT_GT(tookPart[kind], 0) << kKindNames[kind] << "s in play";
    for (const Kind kind : {kSpiders, kBees, kMosquitoes, kDragonflies}) {
        EXPECT_GT(shot[kind], 0) << kKindNames[kind] << "s shot";
    }
    EXPECT_GE(shot[kSegments], 100) << "the random shots must reach the millipede";
    EXPECT_EQ(largestWave, 101);
    // The wave at level 500 is long but not endless: once it is shot through, the game goes
    // on from level 1.
    EXPECT_GE(framesAtLevel500, 5000);
    EXPECT_GT(shiftsUp, 0);
    EXPECT_GT(shiftsDown, 0);
}

}  // namespace
}  // namespace tangleroo::testing
