// The earwig and the worm behave alike and differ in their rows and images; every test
// here runs for both.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <type_traits>

#include "creature_sandbox.h"
#include "creatures/earwig.h"
#include "creatures/worm.h"
#include "display/screen.h"
#include "dump/creature_dump.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {
namespace {

using testing::sandbox::ExpectedScreen;
using testing::sandbox::Sandbox;
using testing::sandbox::screenIs;

struct EarwigTraits {
    using Creature = Earwig;
    static constexpr const char* kTable = "earwigs";
    static constexpr std::array<int, 9> kRows = {16, 24, 32, 40, 48, 56, 64, 72, 80};
    static constexpr int kFirstRightFacing = 0;
    static constexpr int kFirstLeftFacing = 2;
    static const std::array<BonusTargetImage, 4>& images() { return EarwigImages; }
    static Earwig* table() { return earwigs; }
    static int16_t& count() { return settings.numEarwigs; }
    static void writeJson(JsonWriter& json) { writeEarwigsJson(json); }
};

struct WormTraits {
    using Creature = Worm;
    static constexpr const char* kTable = "worms";
    static constexpr std::array<int, 3> kRows = {112, 120, 128};
    static constexpr int kFirstRightFacing = 2;
    static constexpr int kFirstLeftFacing = 0;
    static const std::array<BonusTargetImage, 4>& images() { return WormImages; }
    static Worm* table() { return worms; }
    static int16_t& count() { return settings.numWorms; }
    static void writeJson(JsonWriter& json) { writeWormsJson(json); }
};

template <typename Traits>
class BonusTargetTest : public ::testing::Test {
protected:
    using Creature = typename Traits::Creature;

    static const uint8_t* image(int index) { return Traits::images()[index].data(); }
    static const uint8_t* firstImage(uint16_t fromLeft)
    {
        return image(fromLeft == 1 ? Traits::kFirstRightFacing : Traits::kFirstLeftFacing);
    }
    static int16_t middleRow() { return static_cast<int16_t>(Traits::kRows[1]); }

    static Creature walking(uint16_t fromLeft, int16_t x, int16_t y)
    {
        Creature creature;
        creature.active = 1;
        creature.fromLeft = fromLeft;
        creature.x = x;
        creature.y = y;
        creature.sprite = firstImage(fromLeft);
        return creature;
    }

    Sandbox sandbox;
};

using Kinds = ::testing::Types<EarwigTraits, WormTraits>;
class KindNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, EarwigTraits> ? "Earwig" : "Worm";
    }
};
TYPED_TEST_SUITE(BonusTargetTest, Kinds, KindNames);

TYPED_TEST(BonusTargetTest, EntersOnItsRowsFromEitherSideAtWholeImageWidths)
{
    this->sandbox.run([this] {
        reseedRandom();
        std::set<int> rows;
        std::set<int> distances[2];
        for (int entry = 0; entry < 2000; ++entry) {
            typename TestFixture::Creature creature;
            creature.update();
            ASSERT_EQ(creature.active, 1);
            const bool left = creature.fromLeft == 1;
            EXPECT_EQ(creature.sprite, this->firstImage(creature.fromLeft));
            rows.insert(creature.y);
            const int entryX = left ? creature.x - 1 : creature.x + 1;
            const int distance = left ? -entryX : entryX - 304;  // 16..320 either way
            EXPECT_EQ(distance % 16, 0) << "entered at x " << entryX;
            EXPECT_GE(distance, 16);
            EXPECT_LE(distance, 320);
            distances[left ? 1 : 0].insert(distance);
        }
        EXPECT_EQ(rows, std::set<int>(TypeParam::kRows.begin(), TypeParam::kRows.end()));
        for (const auto& seen : distances) EXPECT_EQ(seen.size(), 20u);
    });
}

// A whole crossing, checked frame by frame: the first column shows after one step, every
// step restores the column it uncovers, and once past the far side the creature draws
// nothing and leaves the bare field behind.
TYPED_TEST(BonusTargetTest, CrossesOnePixelAFrameAndLeavesNoTrail)
{
    this->sandbox.run([this] {
        for (uint16_t fromLeft : {0, 1}) {
            SCOPED_TRACE(fromLeft ? "walking right" : "walking left");
            ExpectedScreen::background().show();
            const int16_t y = this->middleRow();
            auto creature = this->walking(fromLeft, fromLeft == 1 ? -16 : 320, y);
            int frames = 0;
            while (creature.active == 1 && frames < 1000) {
                const int16_t before = creature.x;
                creature.update();
                ++frames;
                if (creature.active == 0) break;
                ASSERT_EQ(creature.x, before + (fromLeft == 1 ? 1 : -1));
                ASSERT_TRUE(screenIs(ExpectedScreen::background().draw(creature.x, y, creature.sprite, 16, 8)))
                    << "at x " << creature.x;
                if (frames == 1) {
                    // Only the image's leading column is on the screen yet.
                    const int column = fromLeft == 1 ? 0 : 319;
                    const int imageColumn = fromLeft == 1 ? 15 : 0;
                    for (int j = 0; j < 8; ++j) {
                        const uint8_t pixel = creature.sprite[j * 16 + imageColumn];
                        const uint8_t shown = screen()[(y + j) * 320 + column];
                        EXPECT_EQ(shown, pixel != 0 ? pixel : testing::sandbox::backgroundAt(column, y + j));
                    }
                }
            }
            EXPECT_EQ(creature.x, fromLeft == 1 ? 321 : -16);
            // 337 steps to x 321, or 336 to x -16, then the frame that finds it gone.
            EXPECT_EQ(frames, fromLeft == 1 ? 338 : 337);
            EXPECT_EQ(creature.appearTimer, 400);
            EXPECT_TRUE(screenIs(ExpectedScreen::background()));
        }
    });
}

TYPED_TEST(BonusTargetTest, ImagesAlternateEveryEightFramesWithinTheirDirection)
{
    this->sandbox.run([this] {
        for (uint16_t fromLeft : {0, 1}) {
            const int first = fromLeft == 1 ? TypeParam::kFirstRightFacing : TypeParam::kFirstLeftFacing;
            auto creature = this->walking(fromLeft, fromLeft == 1 ? -320 : 624, this->middleRow());
            for (int frame = 1; frame <= 40; ++frame) {
                creature.update();
                EXPECT_EQ(creature.sprite, this->image(first + ((frame - 1) / 8) % 2))
                    << "frame " << frame << (fromLeft ? " walking right" : " walking left");
            }
        }
    });
}

// The creature is placed walking right so that its step puts it at (100, row).
TYPED_TEST(BonusTargetTest, OnlyAShotStrictlyInsideTheBoxHits)
{
    struct Case {
        const char* name;
        int dx;
        int dy;
        bool hit;
    };
    const Case cases[] = {
        {"one inside the top left corner", 1, 1, true},
        {"one inside the bottom right corner", 14, 6, true},
        {"on the left edge", 0, 3, false},
        {"on the right edge", 15, 3, false},
        {"on the top edge", 7, 0, false},
        {"on the bottom edge", 7, 7, false},
    };
    this->sandbox.run([&] {
        const int16_t y = this->middleRow();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectedScreen::background().show();
            world.score = 70000;
            world.bonusPoints = 100;
            world.shotActive = 1;
            world.soundTimer = 2;  // a tone already running is cut short
            world.shotX = static_cast<int16_t>(100 + c.dx);
            world.shotY = static_cast<int16_t>(y + c.dy);
            auto creature = this->walking(1, 99, y);
            creature.update();
            if (c.hit) {
                EXPECT_EQ(creature.active, 0);
                EXPECT_EQ(creature.appearTimer, 400);
                EXPECT_EQ(world.shotActive, 0);
                EXPECT_EQ(world.score, 72000u);
                EXPECT_EQ(world.bonusPoints, 2100);
                EXPECT_EQ(world.soundTimer, 5);
                EXPECT_TRUE(this->sandbox.machine().speaker().state().on);
                EXPECT_EQ(this->sandbox.machine().speaker().state().requestedHz, 40u);
                EXPECT_TRUE(screenIs(ExpectedScreen::background()));
                pc::nosound();
            } else {
                EXPECT_EQ(creature.active, 1);
                EXPECT_EQ(world.shotActive, 1);
                EXPECT_EQ(world.score, 70000u);
                EXPECT_EQ(world.soundTimer, 2);
            }
        }
    });
}

// Off the right edge the creature can stand over x 500, where the shot rests while
// shotY still holds the row on which the last shot ended on a mushroom.
TYPED_TEST(BonusTargetTest, TheShotsRestingPlaceNeverHits)
{
    this->sandbox.run([this] {
        const int16_t y = this->middleRow();
        for (int16_t x : {int16_t{490}, int16_t{496}}) {
            SCOPED_TRACE(x);
            world.score = 0;
            world.shotX = 500;
            world.shotY = static_cast<int16_t>(y + 3);
            auto creature = this->walking(0, static_cast<int16_t>(x + 1), y);
            creature.update();
            EXPECT_EQ(creature.active, 1);
            EXPECT_EQ(world.score, 0u);
            world.shotX = 501;  // the same place, if it were not the resting one
            creature = this->walking(0, static_cast<int16_t>(x + 1), y);
            creature.update();
            EXPECT_EQ(creature.active, 0);
        }
    });
}

// Restoring the box of a creature shot at x 310 stops at column 319: nothing wraps
// into the start of the next rows. Its step has already restored column 309.
TYPED_TEST(BonusTargetTest, ShotNearTheRightSideIsErasedOnlyOnTheScreen)
{
    this->sandbox.run([this] {
        const int16_t y = this->middleRow();
        ExpectedScreen::filled(1).show();
        world.shotX = 314;
        world.shotY = static_cast<int16_t>(y + 3);
        auto creature = this->walking(1, 309, y);
        creature.update();
        EXPECT_EQ(creature.active, 0);
        EXPECT_TRUE(screenIs(ExpectedScreen::filled(1).restore(309, y, 11, 8)));
        pc::nosound();
    });
}

// At a life start the creatures that take part are taken off the field but keep their
// waiting time: one that was crossing enters again at once, one that was waiting goes on
// counting down.
TYPED_TEST(BonusTargetTest, ResetKeepsTheWaitingTime)
{
    this->sandbox.run([this] {
        auto* table = TypeParam::table();
        TypeParam::count() = 2;
        table[0] = this->walking(1, 40, this->middleRow());
        table[1].appearTimer = 250;
        table[2] = this->walking(1, 40, this->middleRow());
        const ExpectedScreen before = ExpectedScreen::current();
        resetCreatures();
        EXPECT_TRUE(screenIs(before)) << "reset draws nothing";
        EXPECT_EQ(table[0].active, 0);
        EXPECT_EQ(table[0].appearTimer, 0);
        EXPECT_EQ(table[1].active, 0);
        EXPECT_EQ(table[1].appearTimer, 250);
        EXPECT_EQ(table[2].active, 1) << "not taking part, so not reset";
        table[0].update();
        EXPECT_EQ(table[0].active, 1);
        EXPECT_NE(table[0].x, 41) << "entered anew rather than walking on";
        table[1].update();
        EXPECT_EQ(table[1].active, 0);
        EXPECT_EQ(table[1].appearTimer, 249);
    });
}

// The kill tone is set for five frames: the frame of the kill and the four after it end
// with the tone still sounding, the fifth frame end silences it, whatever the sound
// effects setting says. The creature is hit in its own update during a real frame.
TYPED_TEST(BonusTargetTest, KillToneSoundsFortyHertzForFiveFrameEnds)
{
    for (uint16_t soundEffects : {0, 1}) {
        SCOPED_TRACE(soundEffects ? "sound effects on" : "sound effects off");
        Sandbox sandbox;
        sandbox.run([&] {
            settings.soundEffects = soundEffects;
            world.segmentsLeft = 1;  // no level is completed
            world.lifeRunning = 1;
            const int16_t y = this->middleRow();
            TypeParam::count() = 1;
            TypeParam::table()[0] = this->walking(1, 99, y);
            // The frame's five shooter updates before the creatures lift the shot to y + 3.
            world.shotActive = 1;
            world.shotX = 108;
            world.shotY = static_cast<int16_t>(y + 8);
            const auto& speaker = sandbox.machine().speaker();
            runFrame();
            ASSERT_EQ(TypeParam::table()[0].active, 0) << "the shot hit in the first frame";
            EXPECT_EQ(world.score, 2000u);
            for (int frameEnd = 1; frameEnd <= 5; ++frameEnd) {
                if (frameEnd > 1) runFrame();
                const bool sounding = frameEnd < 5;
                EXPECT_EQ(speaker.state().on, sounding) << "after frame end " << frameEnd;
                if (sounding) {
                    EXPECT_EQ(speaker.state().requestedHz, 40u);
                }
                EXPECT_EQ(world.soundTimer, 5 - frameEnd);
            }
        });
    }
}

TYPED_TEST(BonusTargetTest, DumpsEveryEntryThatTakesPartUnderItsFieldNames)
{
    this->sandbox.run([this] {
        TypeParam::count() = 2;
        auto* table = TypeParam::table();
        table[0] = this->walking(0, -7, 120);
        table[0].sprite = this->image(3);
        table[0].imageTimer = 8;
        table[1].appearTimer = 123;
        JsonWriter json;
        json.beginObject();
        TypeParam::writeJson(json);
        json.endObject();
        EXPECT_EQ(json.text(),
                  std::string(R"({")") + TypeParam::kTable +
                      R"(":[)"
                      R"({"x":-7,"y":120,"active":1,"fromLeft":0,"sprite":3,"imageTimer":8,"appearTimer":0},)"
                      R"({"x":0,"y":0,"active":0,"fromLeft":0,"sprite":-1,"imageTimer":0,"appearTimer":123}]})");
    });
}

}  // namespace
}  // namespace tangleroo
