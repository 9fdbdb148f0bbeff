// A long run at level 500, where the spiders, bees, mosquitoes and dragonflies take part in
// their largest numbers, with a shooter that moves and fires at random. After every single
// update of one of them: the pixels it changed lie next to its own box (so nothing was drawn
// past a side of the screen and wrapped into another row), the status line is as it was,
// every field change it queued lies inside the grid, and it stands where it can stand.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "creature_fixture.h"
#include "creatures/creature_tables.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "player/shooter.h"
#include "shell/game.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr int kFrames = 12000;
constexpr int kFramesPerLife = 3000;
constexpr int kFramesPerPlayerAreaChange = 450;
constexpr int kStatusLineBytes = 8 * kScreenWidth;

// Where an update may change pixels: its box, with the strips it restores around it.
Box reach(const Spider& spider) { return {spider.x - 1, spider.y - 1, kSpiderWidth + 2, kSpiderHeight + 2}; }
Box reach(const Bee& bee) { return {bee.x, bee.y - 1, kBeeSize, kBeeSize + 1}; }
Box reach(const Mosquito& mosquito) { return {mosquito.x, mosquito.y, kMosquitoSize, kMosquitoSize + 1}; }
Box reach(const Dragonfly& dragonfly) { return {dragonfly.x, dragonfly.y, 20, 16}; }

std::string where(const Spider& s) { return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"; }
std::string where(const Bee& s) { return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"; }
std::string where(const Mosquito& s) { return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"; }
std::string where(const Dragonfly& s) { return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"; }

bool standsWhereItCan(const Spider& s)
{
    return s.active == 0 || (s.x >= -16 && s.x <= 320 && s.y >= 112 && s.y <= 192);
}
bool standsWhereItCan(const Bee& s)
{
    return s.active == 0 || (s.x % 8 == 0 && s.x >= 0 && s.x <= 312 && s.y >= -192 && s.y <= 201);
}
bool standsWhereItCan(const Mosquito& s)
{
    return s.active == 0 || (s.x >= 0 && s.x <= 312 && s.y >= -192 && s.y <= 200);
}
bool standsWhereItCan(const Dragonfly& s)
{
    return s.active == 0 || (s.x > -150 && s.x < 450 && s.y >= -192 && s.y < 202);
}

class Level500RunTest : public CreatureTest {
protected:
    // What the screen showed before the update being watched.
    std::vector<uint8_t> shown = std::vector<uint8_t>(kScreenBytes);
    int kills[4] = {};
    int frame = 0;

    void look() { std::memcpy(shown.data(), screen(), kScreenBytes); }

    template <typename Creature>
    ::testing::AssertionResult watchedUpdate(Creature& creature, int kind, int index)
    {
        const Box before = creature.active ? reach(creature) : Box{};
        const uint16_t queued = fieldChangeCount;
        const uint8_t shotWasActive = world.shotActive;
        const uint8_t wasActive = creature.active;
        creature.update();
        const Box after = reach(creature);
        const auto failure = [&] {
            return ::testing::AssertionFailure() << "kind " << kind << " entry " << index << " in frame " << frame
                                                 << " at " << where(creature) << ": ";
        };
        if (std::memcmp(shown.data(), screen(), kScreenBytes) != 0) {
            if (std::memcmp(shown.data(), screen(), kStatusLineBytes) != 0) {
                return failure() << "the status line changed";
            }
            for (int y = 8; y < kScreenHeight; ++y) {
                uint8_t* row = screen() + y * kScreenWidth;
                uint8_t* seen = shown.data() + y * kScreenWidth;
                if (std::memcmp(row, seen, kScreenWidth) == 0) continue;
                for (int x = 0; x < kScreenWidth; ++x) {
                    if (row[x] != seen[x] && !before.contains(x, y) && !after.contains(x, y)) {
                        return failure() << "pixel (" << x << ", " << y << ") changed, away from its box";
                    }
                }
                std::memcpy(seen, row, kScreenWidth);
            }
        }
        for (int place = queued + 1; place <= fieldChangeCount; ++place) {
            const FieldChange& change = fieldChangeQueue[place];
            if (change.column < 0 || change.column >= kGridColumns || change.row < 1 || change.row >= kGridRows ||
                change.kind > kHardMushroom) {
                return failure() << "queued (" << change.column << ", " << change.row << ", kind " << int{change.kind}
                                 << ")";
            }
        }
        if (!standsWhereItCan(creature)) return failure() << "it stands where it cannot";
        if (wasActive && !creature.active && shotWasActive && !world.shotActive) ++kills[kind];
        return ::testing::AssertionSuccess();
    }

    template <typename Creature>
    ::testing::AssertionResult watchedUpdates(Creature* table, int16_t count, int kind)
    {
        look();
        for (int i = 0; i < count; ++i) {
            const ::testing::AssertionResult result = watchedUpdate(table[i], kind, i);
            if (!result) return result;
        }
        return ::testing::AssertionSuccess();
    }

    // The frame's order for these four kinds; the others do not take part here.
    ::testing::AssertionResult frameOfTheseKinds()
    {
        if (world.pendingShiftsUp != 0) mushroomField.shiftFieldUp();
        if (world.pendingShiftsDown != 0) mushroomField.shiftFieldDown();
        if (fieldChangeCount != 0) mushroomField.applyFieldChanges();
        bool areaHasMushrooms = false;
        for (int column = 0; column < kGridColumns; ++column) {
            for (int row = kPlayerAreaFirstRow; row < kGridRows; ++row) {
                areaHasMushrooms = areaHasMushrooms || gridCell(column, row) != kEmpty;
            }
        }
        world.playerAreaClear = areaHasMushrooms ? 0 : 1;
        world.playerAreaHasMushrooms = areaHasMushrooms ? 1 : 0;

        updateShooter();
        if (auto r = watchedUpdates(mosquitoes, settings.numMosquitoes, 2); !r) return r;
        updateShooter();
        updateShooter();
        if (auto r = watchedUpdates(bees, settings.numBees, 1); !r) return r;
        updateShooter();
        if (auto r = watchedUpdates(spiders, settings.numSpiders, 0); !r) return r;
        updateShooter();
        if (auto r = watchedUpdates(dragonflies, settings.numDragonflies, 3); !r) return r;
        updateShooter();
        if (world.soundTimer != 0 && --world.soundTimer == 0) pc::nosound();
        pc::spin();  // the pacing's busy wait: a PC that only polls would count as waiting for input
        return ::testing::AssertionSuccess();
    }

    static std::vector<uint8_t> textCells(const pc::Machine& machine)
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

    static void startLife()
    {
        showPlayfield();
        resetCreatures();
        resetShooter();
    }

    // Empties the player area, or sows a few mushrooms in it, so that the bees and the
    // dragonflies get their turns as well as the mosquitoes.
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

TEST_F(Level500RunTest, NoFigureDrawsOutsideThePlayfieldOrQueuesACellOutsideTheGrid)
{
    pc::Machine& machine = pc::Machine::current();
    settings.invincible = 0;  // the shooter lives through the whole run
    world.level = 500;
    setCountsForLevel();
    ASSERT_EQ(settings.numSpiders, 11);
    ASSERT_EQ(settings.numBees, 21);
    ASSERT_EQ(settings.numMosquitoes, 21);
    ASSERT_EQ(settings.numDragonflies, 21);
    mushroomField.newField();
    startLife();

    std::mt19937 dice(500);
    int shiftsUp = 0;
    int shiftsDown = 0;
    for (frame = 0; frame < kFrames; ++frame) {
        if (frame > 0 && frame % kFramesPerLife == 0) startLife();
        if (frame % kFramesPerPlayerAreaChange == 0)
            changePlayerArea(frame / kFramesPerPlayerAreaChange % 2 == 0, dice);
        if (frame % 40 == 0) machine.pointMouseAt(static_cast<int>(dice() % 320), 144 + static_cast<int>(dice() % 56));
        if (frame % 7 == 0) machine.setMouseButton(0, dice() % 4 != 0);
        shiftsUp += world.pendingShiftsUp != 0;
        shiftsDown += world.pendingShiftsDown != 0;
        const std::vector<uint8_t> cells = textCells(machine);
        const uint8_t mode = machine.video().mode();
        ASSERT_TRUE(frameOfTheseKinds());
        // What lies next to the 64000 bytes of the screen: a write past either end would land here.
        ASSERT_EQ(machine.video().mode(), mode);
        ASSERT_EQ(textCells(machine), cells);
    }
    machine.setMouseButton(0, false);

    // The run has been through what it is meant to try.
    EXPECT_GT(kills[0], 0) << "spiders shot";
    EXPECT_GT(kills[1], 0) << "bees shot";
    EXPECT_GT(kills[2], 0) << "mosquitoes shot";
    EXPECT_GT(kills[3], 0) << "dragonflies shot";
    EXPECT_GT(shiftsUp, 0);
    EXPECT_GT(shiftsDown, 0);
}

}  // namespace
}  // namespace tangleroo::testing
