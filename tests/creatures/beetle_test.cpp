#include "creatures/beetle.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "creature_sandbox.h"
#include "dump/creature_dump.h"
#include "field/mushroom_field.h"
#include "player/shooter.h"
#include "shell/game.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {
namespace {

using testing::sandbox::ExpectedScreen;
using testing::sandbox::Sandbox;
using testing::sandbox::screenIs;

constexpr int kFrameLimit = 2000;  // far more than any stage of the path takes

Beetle walkingBeetle(int16_t phase, uint16_t fromLeft, int16_t x, int16_t y, int16_t imageTimer = 0)
{
    Beetle beetle;
    beetle.active = 1;
    beetle.phase = phase;
    beetle.fromLeft = fromLeft;
    beetle.x = x;
    beetle.y = y;
    beetle.imageTimer = imageTimer;
    beetle.sprite = BeetleImages[fromLeft == 1 ? 0 : 2].data();
    return beetle;
}

// Whole walks from entry to exit, checking every stage against the path's rules: where
// each stage ends, that random turns are tried only at check frames (imageTimer 7 before
// the update) and only on the far half of the bottom, and where the climb may end. Every
// stage before the climb lasts a whole number of eight-frame image cycles (entry
// distances are multiples of 8, the edge 72 rows, the bottom 312 columns), so a turn at
// the far edge also falls on a check frame and every climb ends at 136, 128 or 120.
TEST(BeetlePath, EveryWalkFollowsTheUAndTurnsOnlyAtCheckFrames)
{
    Sandbox sandbox;
    sandbox.run([] {
        reseedRandom();
        std::set<int> entryDistances[2];
        int chanceTurns = 0;
        int edgeTurns = 0;
        for (int walk = 0; walk < 400; ++walk) {
            Beetle beetle;
            beetle.update();
            ASSERT_EQ(beetle.active, 1);
            const bool left = beetle.fromLeft == 1;
            EXPECT_EQ(beetle.sprite, BeetleImages[left ? 0 : 2].data());
            const int entryX = left ? beetle.x - 1 : beetle.x + 1;
            const int distance = left ? -entryX : entryX - 312;  // frames to the edge
            EXPECT_EQ(distance % 8, 0);
            EXPECT_GE(distance, 8);
            EXPECT_LE(distance, 320);
            entryDistances[left ? 1 : 0].insert(distance);

            int frames = 1;
            while (beetle.phase == 0 && frames < kFrameLimit) {
                beetle.update();
                ++frames;
            }
            EXPECT_EQ(frames, distance);
            EXPECT_EQ(beetle.x, left ? 0 : 312);
            EXPECT_EQ(beetle.y, 120);

            for (frames = 0; beetle.phase == 1 && frames < kFrameLimit; ++frames) beetle.update();
            EXPECT_EQ(frames, 72);
            EXPECT_EQ(beetle.x, left ? 0 : 312);
            EXPECT_EQ(beetle.y, 192);

            for (frames = 0; beetle.phase == 2 && frames < kFrameLimit; ++frames) {
                const int16_t timer = beetle.imageTimer;
                beetle.update();
                EXPECT_EQ(beetle.y, 192);
                if (beetle.phase != 3) continue;
                EXPECT_EQ(timer, 7) << "turned up at x " << beetle.x;
                if (beetle.x == (left ? 312 : 0)) {
                    ++edgeTurns;
                } else {
                    ++chanceTurns;
                    if (left) {
                        EXPECT_GT(beetle.x, 159);
                    } else {
                        EXPECT_LT(beetle.x, 160);
                    }
                }
            }
            ASSERT_EQ(beetle.phase, 3);

            const int16_t climbX = beetle.x;
            for (frames = 0; beetle.phase == 3 && frames < kFrameLimit; ++frames) {
                const int16_t timer = beetle.imageTimer;
                beetle.update();
                EXPECT_EQ(beetle.x, climbX);
                if (timer == 7 && beetle.y == 120) {
                    EXPECT_EQ(beetle.phase, 4);
                }
                if (beetle.phase != 4) continue;
                EXPECT_EQ(timer, 7) << "turned out at y " << beetle.y;
                EXPECT_TRUE(beetle.y == 136 || beetle.y == 128 || beetle.y == 120) << "turned out at y " << beetle.y;
            }
            ASSERT_EQ(beetle.phase, 4);

            const int16_t exitY = beetle.y;
            for (frames = 0; beetle.active == 1 && frames < kFrameLimit; ++frames) {
                beetle.update();
                EXPECT_EQ(beetle.y, exitY);
            }
            EXPECT_EQ(beetle.x, left ? 320 : -8);
            EXPECT_EQ(beetle.appearTimer, 400);
        }
        // The walks covered what they are meant to check.
        for (const auto& distances : entryDistances) {
            EXPECT_TRUE(distances.count(8) && distances.count(320));
        }
        EXPECT_GT(chanceTurns, 0);
        EXPECT_GT(edgeTurns, 0);
    });
}

// The two sides draw on the shared generator at different moments (from the right at
// every check frame on the bottom, from the left only past the middle); every creature
// updated later sees the difference.
TEST(BeetlePath, DrawsOnTheGeneratorOnlyWhereItsTurnsAreTried)
{
    struct Case {
        const char* name;
        int16_t phase;
        uint16_t fromLeft;
        int16_t x;
        int16_t y;
        int16_t imageTimer;
        bool draws;
    };
    const Case cases[] = {
        {"bottom, from the right, near half, check frame", 2, 0, 201, 192, 7, true},
        {"bottom, from the right, between check frames", 2, 0, 201, 192, 6, false},
        {"bottom, from the left, near half, check frame", 2, 1, 99, 192, 7, false},
        {"bottom, from the left, far half, check frame", 2, 1, 199, 192, 7, true},
        {"bottom, from the left, reaching the far edge", 2, 1, 311, 192, 7, false},
        {"bottom, from the right, reaching the far edge", 2, 0, 1, 192, 7, false},
        {"climb below 136, check frame", 3, 1, 200, 146, 7, false},
        {"climb at 136, check frame", 3, 1, 200, 137, 7, true},
        {"climb at 120, check frame", 3, 1, 200, 121, 7, false},
        {"climb above 120, check frame", 3, 0, 100, 101, 7, true},
    };
    Sandbox sandbox;
    sandbox.run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each draw steps the generator once, whatever its range.
            reseedRandom();
            const int16_t first = random(32767);
            const int16_t second = random(32767);
            reseedRandom();
            Beetle beetle = walkingBeetle(c.phase, c.fromLeft, c.x, c.y, c.imageTimer);
            beetle.update();
            EXPECT_EQ(random(32767), c.draws ? second : first);
        }
    });
}

TEST(BeetleLifecycle, ShotBeetleWaits400FramesAndEntersOnThe401st)
{
    Sandbox sandbox;
    sandbox.run([] {
        Beetle beetle = walkingBeetle(4, 1, 99, 100);
        world.shotX = 103;
        world.shotY = 104;
        beetle.update();
        ASSERT_EQ(beetle.active, 0);
        world.shotX = 500;
        for (int frame = 0; frame < 400; ++frame) beetle.update();
        EXPECT_EQ(beetle.active, 0);
        EXPECT_EQ(beetle.appearTimer, 0);
        beetle.update();
        EXPECT_EQ(beetle.active, 1);
        EXPECT_EQ(beetle.phase, 0);
        EXPECT_EQ(beetle.y, 120);
    });
}

// A beetle is taken off the field at every life start and enters again in the life's
// first frame, however long it still had to wait; resetCreatures reaches only the beetles
// that take part.
TEST(BeetleLifecycle, ResetMakesEveryBeetleThatTakesPartEnterAtOnce)
{
    Sandbox sandbox;
    sandbox.run([] {
        settings.numBeetles = 2;
        beetles[0] = walkingBeetle(2, 1, 40, 192);
        beetles[1].appearTimer = 250;
        beetles[2].appearTimer = 250;
        const ExpectedScreen before = ExpectedScreen::current();
        resetCreatures();
        EXPECT_TRUE(screenIs(before)) << "reset draws nothing";
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(beetles[i].active, 0);
            EXPECT_EQ(beetles[i].appearTimer, 0);
        }
        EXPECT_EQ(beetles[2].appearTimer, 250);
        beetles[1].update();
        EXPECT_EQ(beetles[1].active, 1);
    });
}

TEST(BeetleImages, AlternateEveryEightFramesWithinTheirSide)
{
    Sandbox sandbox;
    sandbox.run([] {
        for (uint16_t fromLeft : {0, 1}) {
            const int first = fromLeft == 1 ? 0 : 2;
            Beetle beetle = walkingBeetle(0, fromLeft, fromLeft == 1 ? -330 : 650, 120);
            for (int frame = 1; frame <= 40; ++frame) {
                beetle.update();
                EXPECT_EQ(beetle.sprite, BeetleImages[first + (frame / 8) % 2].data())
                    << "frame " << frame << " from the " << (fromLeft ? "left" : "right");
                EXPECT_EQ(beetle.imageTimer, frame % 8);
            }
        }
    });
}

// Each stage restores the strip it uncovers: after a few steps the screen holds the
// field and the beetle at its new place, and no trail.
TEST(BeetleDrawing, EachStageLeavesNoTrail)
{
    struct Case {
        const char* name;
        int16_t phase;
        uint16_t fromLeft;
        int16_t x;
        int16_t y;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {"walking in at the left edge", 0, 1, -6, 120, 1, 0},
        {"walking in at the right edge", 0, 0, 318, 120, -1, 0},
        {"down the left edge", 1, 1, 0, 130, 0, 1},
        {"down the right edge", 1, 0, 312, 130, 0, 1},
        {"across the bottom rightward", 2, 1, 40, 192, 1, 0},
        {"across the bottom leftward", 2, 0, 250, 192, -1, 0},
        {"climbing", 3, 1, 200, 180, 0, -1},
        {"climbing through the status line", 3, 0, 100, 9, 0, -1},
        {"climbing off the top", 3, 1, 60, 3, 0, -1},
        {"walking out rightward", 4, 1, 200, 128, 1, 0},
        {"walking out past the right side", 4, 1, 314, 128, 1, 0},
        {"walking out leftward", 4, 0, 100, 128, -1, 0},
        {"walking out past the left side", 4, 0, -2, 128, -1, 0},
    };
    constexpr int kSteps = 5;  // imageTimer stays below 7: no turn, no image change
    Sandbox sandbox;
    sandbox.run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectedScreen::background().show();
            Beetle beetle = walkingBeetle(c.phase, c.fromLeft, c.x, c.y);
            for (int step = 0; step < kSteps; ++step) beetle.update();
            EXPECT_EQ(beetle.x, c.x + kSteps * c.dx);
            EXPECT_EQ(beetle.y, c.y + kSteps * c.dy);
            EXPECT_EQ(beetle.phase, c.phase);
            EXPECT_TRUE(screenIs(ExpectedScreen::background().draw(beetle.x, beetle.y, beetle.sprite, 8, 8)));
        }
    });
}

// The beetle is placed walking out rightward so that its step puts it at (100, 100).
TEST(BeetleShot, InclusiveBoundsAndTheRestingPlace)
{
    struct Case {
        const char* name;
        int16_t phase;
        uint16_t fromLeft;
        int16_t startX;
        int16_t startY;
        int16_t shotX;
        int16_t shotY;
        bool hit;
    };
    const Case cases[] = {
        {"top left corner", 4, 1, 99, 100, 100, 100, true},
        {"bottom right corner", 4, 1, 99, 100, 107, 107, true},
        {"just left", 4, 1, 99, 100, 99, 104, false},
        {"just right", 4, 1, 99, 100, 108, 104, false},
        {"just above", 4, 1, 99, 100, 104, 99, false},
        {"just below", 4, 1, 99, 100, 104, 108, false},
        // Walking in from the right at x 496 over the resting place, with shotY still on
        // the row where a shot just ended on a mushroom in cell row 15.
        {"the resting place", 0, 0, 497, 120, 500, 124, false},
        {"one right of the resting place", 0, 0, 497, 120, 501, 124, true},
    };
    Sandbox sandbox;
    sandbox.run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectedScreen::background().show();
            world.score = 70000;
            world.bonusPoints = 100;
            world.shotActive = 1;
            world.shotX = c.shotX;
            world.shotY = c.shotY;
            Beetle beetle = walkingBeetle(c.phase, c.fromLeft, c.startX, c.startY);
            beetle.update();
            if (c.hit) {
                EXPECT_EQ(world.shotActive, 0);
                EXPECT_EQ(beetle.active, 0);
                EXPECT_EQ(beetle.appearTimer, 400);
                EXPECT_EQ(world.score, 70500u);
                EXPECT_EQ(world.bonusPoints, 600);
                EXPECT_TRUE(screenIs(ExpectedScreen::background()));
            } else {
                EXPECT_EQ(world.shotActive, 1);
                EXPECT_EQ(beetle.active, 1);
                EXPECT_EQ(world.score, 70000u);
            }
        }
        EXPECT_TRUE(sandbox.host().speaker().empty()) << "no tone belongs to the beetle";
    });
}

// Restoring its box cuts at the screen's side: nothing wraps into the neighbouring row.
TEST(BeetleShot, PartlyOffTheSideIsErasedOnlyOnTheScreen)
{
    Sandbox sandbox;
    sandbox.run([] {
        for (uint16_t fromLeft : {0, 1}) {
            SCOPED_TRACE(fromLeft ? "left side" : "right side");
            ExpectedScreen::filled(1).show();
            const int16_t startX = fromLeft == 1 ? -4 : 316;  // steps to -3 or 315
            Beetle beetle = walkingBeetle(0, fromLeft, startX, 120);
            world.shotX = fromLeft == 1 ? 2 : 317;
            world.shotY = 123;
            beetle.update();
            EXPECT_EQ(beetle.active, 0);
            EXPECT_TRUE(screenIs(ExpectedScreen::filled(1).restore(beetle.x, 120, 8, 8)));
        }
    });
}

TEST(BeetleShooter, TouchKillsWithinSixPixelsEachWay)
{
    Sandbox sandbox;
    sandbox.run([] {
        world.shooterX = 150;
        world.shooterY = 160;
        for (int dx = -8; dx <= 8; ++dx) {
            for (int dy : {-7, -6, 0, 6, 7}) {
                world.shooterHit = 0;
                Beetle beetle = walkingBeetle(4, 1, static_cast<int16_t>(149 + dx), static_cast<int16_t>(160 + dy));
                beetle.update();
                const bool touching = dx > -7 && dx < 7 && dy > -7 && dy < 7;
                EXPECT_EQ(world.shooterHit, touching ? 1 : 0) << "dx " << dx << ", dy " << dy;
            }
        }
    });
}

TEST(BeetleHardening, MushroomsInTheBottomRowTurnHard)
{
    Sandbox sandbox;
    sandbox.run([] {
        gridCell(3, 24) = 4;
        gridCell(4, 24) = 1;
        gridCell(10, 24) = 5;
        gridCell(11, 23) = 4;  // the row above is not walked on
        Beetle beetle = walkingBeetle(2, 1, 0, 192);
        std::vector<int> columnsQueued;
        for (int frame = 0; frame < 100; ++frame) {
            const int before = fieldChangeCount;
            beetle.update();
            for (int place = before + 1; place <= fieldChangeCount; ++place) {
                const FieldChange& change = fieldChangeQueue[place];
                EXPECT_EQ(change.row, 24);
                EXPECT_EQ(change.kind, kHardMushroom);
                EXPECT_EQ(change.column, (beetle.x + 4) >> 3);
                columnsQueued.push_back(change.column);
            }
        }
        // Standing on a cell for eight frames queues it eight times.
        std::vector<int> expected;
        for (int column : {3, 4, 10}) expected.insert(expected.end(), 8, column);
        EXPECT_EQ(columnsQueued, expected);
        mushroomField.applyFieldChanges();
        EXPECT_EQ(gridCell(3, 24), kHardMushroom);
        EXPECT_EQ(gridCell(4, 24), kHardMushroom);
        EXPECT_EQ(gridCell(11, 23), 4);

        // A shot reaching the hardened cell stops on it and leaves it as it is.
        world.score = 0;
        world.shotActive = 1;
        world.shotX = 3 * 8 + 2;
        world.shotY = 190;  // the next step tests cell row (189 + 3) >> 3 = 24
        updateShooter();
        EXPECT_EQ(world.shotActive, 0);
        EXPECT_EQ(world.score, 0u);
        EXPECT_EQ(fieldChangeCount, 0);
        EXPECT_EQ(gridCell(3, 24), kHardMushroom);
    });
}

// Off the screen the beetle would look outside the grid: a column left of 0 or right of
// 39, or a row above 0, which in the column-major grid is the bottom of the column to
// the left.
TEST(BeetleHardening, NothingIsHardenedWhileTheBeetleIsOffTheScreen)
{
    struct Case {
        const char* name;
        int16_t phase;
        uint16_t fromLeft;
        int16_t x;
        int16_t y;
        int column;
        int row;
    };
    const Case cases[] = {
        {"walking in from the left", 0, 1, -9, 120, 0, 15},
        {"walking in from the right", 0, 0, 321, 120, 39, 15},
        {"climbing off the top", 3, 1, 100, -2, 12, 24},
    };
    Sandbox sandbox;
    sandbox.run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::fill(std::begin(mushroomGrid), std::end(mushroomGrid), kEmpty);
            gridCell(c.column, c.row) = 4;
            fieldChangeCount = 0;
            Beetle beetle = walkingBeetle(c.phase, c.fromLeft, c.x, c.y);
            for (int frame = 0; frame < 6; ++frame) beetle.update();
            EXPECT_EQ(fieldChangeCount, 0);
        }
    });
}

TEST(BeetleDump, EveryBeetleThatTakesPartUnderItsFieldNames)
{
    Sandbox sandbox;
    sandbox.run([] {
        settings.numBeetles = 2;
        beetles[0] = walkingBeetle(3, 0, 17, -3, 5);
        beetles[0].sprite = BeetleImages[3].data();
        beetles[1].appearTimer = 399;
        JsonWriter json;
        json.beginObject();
        writeBeetlesJson(json);
        json.endObject();
        EXPECT_EQ(json.text(),
                  R"({"beetles":[)"
                  R"({"x":17,"y":-3,"active":1,"fromLeft":0,"sprite":3,"phase":3,"imageTimer":5,"appearTimer":0},)"
                  R"({"x":0,"y":0,"active":0,"fromLeft":0,"sprite":-1,"phase":0,"imageTimer":0,"appearTimer":399}]})");
    });
}

}  // namespace
}  // namespace tangleroo
