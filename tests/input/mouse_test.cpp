#include <gtest/gtest.h>

#include <vector>

#include "input/mouse.h"
#include "pc/dos.h"
#include "shell/game_stage.h"

namespace tangleroo::testing {
namespace {

constexpr int16_t kNoClick = -1;

class Mouse : public GameStage {
protected:
    void TearDown() override { clearClickRegions(); }

    // From PC time `at` on: the pointer over (x, y), the button down, and after 30 ms up
    // again over (releaseX, releaseY).
    void clickAt(uint64_t at, int x, int y, int releaseX, int releaseY, int button = 0)
    {
        host.at(at, [=](pc::Machine& m) {
            m.pointMouseAt(x, y);
            m.setMouseButton(button, true);
        });
        host.at(at + 30'000, [=](pc::Machine& m) {
            m.pointMouseAt(releaseX, releaseY);
            m.setMouseButton(button, false);
        });
    }
    void keyAt(uint64_t at, uint8_t code)
    {
        host.at(at, [=](pc::Machine& m) { m.pressKey({code, 0}); });
    }

    // Mode 13h, the regions of a small menu, then one wait.
    int16_t waitOnRegions(int16_t& x, int16_t& y)
    {
        int16_t id = kNoClick;
        runProgram([&] {
            pc::setVideoMode(pc::kModeGraphics);
            initClickRegions();
            addClickRegion(1, 10, 10, 50, 30, 0);
            addClickRegion(2, 60, 10, 100, 30, 0);
            addClickRegion(3, 10, 40, 50, 60, 1);
            id = waitForClick(x, y);
        });
        return id;
    }
};

TEST_F(Mouse, ARegionIsClickedByAPressAndAReleaseInsideIt)
{
    clickAt(10'000, 70, 20, 80, 25);
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(waitOnRegions(x, y), 2);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 25) << "where the button came up";
}

TEST_F(Mouse, ABorderRowOrColumnIsOutside)
{
    // Each press lies on a border of region 1; only the last click is inside.
    clickAt(10'000, 10, 20, 10, 20);
    clickAt(100'000, 50, 20, 50, 20);
    clickAt(200'000, 30, 10, 30, 10);
    clickAt(300'000, 30, 30, 30, 30);
    clickAt(400'000, 11, 11, 49, 29);
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(waitOnRegions(x, y), 1);
    EXPECT_EQ(x, 49);
    EXPECT_GE(machine.nowUs(), 430'000u);
}

TEST_F(Mouse, AReleaseOutsideChoosesNothingAndTheWaitGoesOn)
{
    clickAt(10'000, 20, 20, 70, 20);   // from region 1 into region 2
    clickAt(100'000, 20, 50, 20, 50);  // region 3 takes the right button only
    clickAt(200'000, 20, 50, 21, 51, 1);
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(waitOnRegions(x, y), 3);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 51);
}

TEST_F(Mouse, EscapeReturnsZeroAndOtherKeysAreDropped)
{
    keyAt(10'000, 'a');
    keyAt(20'000, 13);
    keyAt(30'000, 27);
    int16_t x = 123;
    int16_t y = 45;
    EXPECT_EQ(waitOnRegions(x, y), 0);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45) << "left untouched";
    EXPECT_GE(machine.nowUs(), 30'000u);
}

TEST_F(Mouse, EscapeWaitsWhileTheButtonIsHeldAfterAPressInARegion)
{
    host.at(10'000, [](pc::Machine& m) {
        m.pointMouseAt(20, 20);
        m.setMouseButton(0, true);
    });
    keyAt(20'000, 27);
    host.at(500'000, [](pc::Machine& m) {
        m.pointMouseAt(200, 150);
        m.setMouseButton(0, false);
    });
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(waitOnRegions(x, y), 0);
    EXPECT_GE(machine.nowUs(), 500'000u);
}

TEST_F(Mouse, WithNoRegionsOnlyEscapeEndsTheWait)
{
    clickAt(10'000, 0, 0, 0, 0);
    keyAt(100'000, 27);
    int16_t x = 0;
    int16_t y = 0;
    int16_t id = kNoClick;
    runProgram([&] {
        pc::setVideoMode(pc::kModeGraphics);
        initClickRegions();
        id = waitForClick(x, y);
    });
    EXPECT_EQ(id, 0);
}

TEST_F(Mouse, AThirtyMillisecondClickIsSeenWhereverARoundOfFourteenRegionsHasGot)
{
    // As on the options screen: fourteen rows, each asked about with a read of the mouse and
    // one of the keyboard, 7 ms of PC time a round, the last row asked last. The first click
    // comes after a wait long enough for the PC to go idle; each of the others comes so soon
    // after the one before that the new round has got to another row.
    constexpr int kRegions = 14;
    constexpr int16_t kLastRow = kRegions;
    constexpr int kRowMiddle = 8 * kLastRow + 4;
    uint64_t press = 5'000'000;
    std::vector<int16_t> expected;
    for (int row = 0; row < kRegions; ++row) {
        clickAt(press, 20, kRowMiddle, 21, kRowMiddle);
        expected.push_back(kLastRow);
        press += 30'000 + 500 * row + 100;
    }
    std::vector<int16_t> clicked;
    runProgram([&] {
        pc::setVideoMode(pc::kModeGraphics);
        initClickRegions();
        for (int16_t id = 1; id <= kRegions; ++id) {
            addClickRegion(id, 8, static_cast<int16_t>(8 * id), 200, static_cast<int16_t>(8 * id + 7), 0);
        }
        int16_t x = 0;
        int16_t y = 0;
        for (int click = 0; click < kRegions; ++click) clicked.push_back(waitForClick(x, y));
    });
    EXPECT_EQ(clicked, expected);
    EXPECT_GE(host.idleCount(), 1);
}

TEST_F(Mouse, RegionsKeepTheirOrderAndClearingEmptiesTheList)
{
    initClickRegions();
    addClickRegion(5, 0, 0, 10, 10, 0);
    addClickRegion(6, 0, 0, 10, 10, 1);
    addClickRegion(7, 0, 0, 10, 10, 0);
    std::vector<int16_t> forward;
    for (ClickRegion* r = clickRegions.sentinel.next; r != &clickRegions.sentinel; r = r->next)
        forward.push_back(r->id);
    std::vector<int16_t> backward;
    for (ClickRegion* r = clickRegions.sentinel.previous; r != &clickRegions.sentinel; r = r->previous) {
        backward.push_back(r->id);
    }
    EXPECT_EQ(forward, (std::vector<int16_t>{5, 6, 7}));
    EXPECT_EQ(backward, (std::vector<int16_t>{7, 6, 5}));
    EXPECT_EQ(clickRegions.tail->id, 7);
    EXPECT_EQ(clickRegions.sentinel.next->button, 0);
    clearClickRegions();
    EXPECT_EQ(clickRegions.sentinel.next, &clickRegions.sentinel);
    EXPECT_EQ(clickRegions.sentinel.previous, &clickRegions.sentinel);
    EXPECT_EQ(clickRegions.tail, &clickRegions.sentinel);
    EXPECT_EQ(clickRegions.head, &clickRegions.sentinel);
}

TEST_F(Mouse, PositionsAreScreenPixelsHalvedFromDriverUnits)
{
    runProgram([&] {
        pc::setVideoMode(pc::kModeGraphics);
        ASSERT_TRUE(mouseDriverReset());
        mouseSetPosition(639, 199);
        int16_t x = 0;
        int16_t y = 0;
        uint16_t buttons = 0xFFFF;
        mouseGetState(x, y, buttons);
        EXPECT_EQ(x, 319);
        EXPECT_EQ(y, 199);
        EXPECT_EQ(buttons, 0);
        mouseSetHorizontalRange(0, 624);
        mouseSetVerticalRange(144, 192);
        mouseSetPosition(316, 192);
        mouseGetState(x, y, buttons);
        EXPECT_EQ(x, 158);
        EXPECT_EQ(y, 192);
        machine.setMouseButton(1, true);
        EXPECT_TRUE(mouseButtonDown(1, x, y));
        EXPECT_TRUE(mouseButtonDown(7, x, y)) << "any number but 0 is the right button";
        EXPECT_FALSE(mouseButtonDown(0, x, y));
        EXPECT_TRUE(mouseButtonUp(0, x, y));
        EXPECT_TRUE(mouseLastPress(1, x, y));
        EXPECT_EQ(x, 158);
        EXPECT_FALSE(mouseLastPress(0, x, y));
    });
}

}  // namespace
}  // namespace tangleroo::testing
