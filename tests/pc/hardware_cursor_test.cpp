// The text modes' hardware cursor: where it is, when it blinks, and how a host shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/screen_picture.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

Cell cursorCell(const pc::Machine& m)
{
    const pc::HardwareCursor cursor = pc::hardwareCursor(m);
    return {cursor.column, cursor.row};
}

void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.column << ", " << cell.row << ")"; }

// The colours of scan line `line` of a cell, left to right.
std::vector<uint8_t> cellLine(const pc::Picture& picture, int column, int row, int line)
{
    std::vector<uint8_t> pixels;
    for (int x = 0; x < 8; ++x) pixels.push_back(picture.at(column * 8 + x, row * 8 + line));
    return pixels;
}

std::vector<uint8_t> solid(uint8_t colour) { return std::vector<uint8_t>(8, colour); }

// Advances PC time to `timeUs` exactly.
void advanceTo(pc::Machine& m, uint64_t timeUs)
{
    ASSERT_LE(m.nowUs(), timeUs);
    m.advance(timeUs - m.nowUs());
}

TEST(HardwareCursor, BlinksEightRefreshesOnAndEightOffTwiceAsFastAsCharacters)
{
    struct Case {
        uint64_t timeUs;
        bool cursorOn;
        bool charactersOn;
    };
    // Refresh n of the 70 Hz card begins at n * 1000000 / 70 us.
    const Case cases[] = {
        {1000, true, true},                  // refresh 0
        {114285, true, true},                // the last of refresh 7
        {114286, false, true},               // refresh 8
        {228571, false, true},               // refresh 15
        {228572, true, false},               // refresh 16: on again as the characters go off
        {342857, true, false},               // refresh 23
        {342858, false, false},              // refresh 24
        {457143, true, true},                // refresh 32: both on, a whole blink period
        {3600000000, true, true},            // an hour: refresh 252000
        {3600114286, false, true},           // refresh 252008
        {3600000000 + 228572, true, false},  // refresh 252016
    };
    TestHost host;
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeText40);
        pc::textbackground(7);
        pc::textcolor(4 + 128);
        pc::putch('A');
        pc::gotoxy(1, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.timeUs);
            advanceTo(m, c.timeUs);
            EXPECT_EQ(pc::hardwareCursor(m).shown, c.cursorOn);
            const pc::Picture shown = pc::presentedPicture(m);
            // The underline on the last two scan lines, in the cell's red over the grey, even
            // while the blink hides the character; 'A' has nothing on line 7 and a bar on line 0.
            EXPECT_EQ(cellLine(shown, 0, 0, 6), c.cursorOn ? solid(4) : cellLine(pc::visiblePicture(m), 0, 0, 6));
            EXPECT_EQ(cellLine(shown, 0, 0, 7), solid(c.cursorOn ? 4 : 7));
            EXPECT_EQ(cellLine(shown, 0, 0, 0) != solid(7), c.charactersOn);
        }
        return 0;
    });
}

TEST(HardwareCursor, IsNeverInTheTextBufferOrTheSavedPicture)
{
    TestHost host;
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeText80);
        pc::textbackground(1);
        pc::textcolor(14);
        pc::clrscr();
        pc::gotoxy(10, 3);
        EXPECT_TRUE(pc::hardwareCursor(m).shown);
        EXPECT_EQ(cellLine(pc::visiblePicture(m), 9, 2, 7), solid(1));
        const pc::Picture shown = pc::presentedPicture(m);
        EXPECT_EQ(shown.width, 640);
        EXPECT_EQ(cellLine(shown, 9, 2, 5), solid(1));
        EXPECT_EQ(cellLine(shown, 9, 2, 6), solid(14));
        EXPECT_EQ(cellLine(shown, 9, 2, 7), solid(14));
        EXPECT_EQ(cellLine(shown, 8, 2, 7), solid(1));
        EXPECT_EQ(m.video().cell(9, 2).character, ' ');
        EXPECT_EQ(m.video().cell(9, 2).attribute, 0x1E);
        return 0;
    });
}

TEST(HardwareCursor, ModeThirteenShowsNone)
{
    TestHost host;
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeGraphics);
        pc::gotoxy(5, 3);
        pc::printf("x");
        for (const uint64_t timeUs : {uint64_t{1000}, uint64_t{120000}, uint64_t{240000}, uint64_t{500000}}) {
            SCOPED_TRACE(timeUs);
            advanceTo(m, timeUs);
            const pc::HardwareCursor cursor = pc::hardwareCursor(m);
            EXPECT_FALSE(cursor.shown);
            EXPECT_EQ(cursorCell(m), (Cell{5, 2}));
            EXPECT_EQ(pc::presentedPicture(m).pixels, pc::visiblePicture(m).pixels);
        }
        pc::setVideoMode(pc::kModeText40);
        EXPECT_TRUE(pc::hardwareCursor(m).shown);  // at 500 ms: refresh 35, on
        return 0;
    });
}

TEST(HardwareCursor, FollowsTheConsoleCursorThroughPrintsLineInputAndScrolls)
{
    TestHost host;
    std::vector<Cell> seenWhileTyping;
    const auto key = [&](uint64_t timeUs, uint8_t code) {
        host.at(timeUs, [&, code](pc::Machine& m) {
            seenWhileTyping.push_back(cursorCell(m));
            m.pressKey({code, 0});
        });
    };
    key(10000, '4');
    key(20000, '2');
    key(30000, 8);  // Backspace
    key(40000, 13);
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeText80);
        EXPECT_EQ(cursorCell(m), (Cell{0, 0}));
        pc::printf("Score: %d", 120);
        EXPECT_EQ(cursorCell(m), (Cell{10, 0}));
        pc::gotoxy(34, 12);
        pc::cprintf("ab");
        EXPECT_EQ(cursorCell(m), (Cell{35, 11}));
        int value = 0;
        EXPECT_EQ(pc::scanfInt(&value), 1);
        EXPECT_EQ(value, 4);
        EXPECT_EQ(cursorCell(m), (Cell{0, 12}));  // Enter: the next row's start

        pc::gotoxy(79, 25);
        pc::printf("yz");  // wraps past the last row: the screen scrolls up a row
        EXPECT_EQ(cursorCell(m), (Cell{0, 24}));
        EXPECT_EQ(m.video().cell(78, 23).character, 'y');
        pc::printf("\n");
        EXPECT_EQ(cursorCell(m), (Cell{0, 24}));
        EXPECT_EQ(m.video().cell(78, 22).character, 'y');
        EXPECT_EQ(cellLine(pc::presentedPicture(m), 0, 24, 7), solid(7));
        return 0;
    });
    // Each key is seen after the one before it was echoed.
    EXPECT_EQ(seenWhileTyping, (std::vector<Cell>{{35, 11}, {36, 11}, {37, 11}, {36, 11}}));
}

TEST(HardwareCursor, OverTheMouseCursorTakesTheInvertedForeground)
{
    TestHost host;
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeText80);
        pc::textbackground(1);
        pc::textcolor(14);
        pc::gotoxy(3, 2);
        pc::putch(' ');
        pc::gotoxy(3, 2);
        pc::MouseRegs regs{0x00};
        pc::int33(regs);
        regs = {0x01};
        pc::int33(regs);
        regs = {0x04, 0, 20, 12};
        pc::int33(regs);
        const pc::Picture shown = pc::presentedPicture(m);
        // Attribute 1Eh under the mouse is 61h: blue on brown, so the underline is blue.
        EXPECT_EQ(cellLine(shown, 2, 1, 5), solid(6));
        EXPECT_EQ(cellLine(shown, 2, 1, 6), solid(1));
        EXPECT_EQ(cellLine(shown, 2, 1, 7), solid(1));
        return 0;
    });
}

// A host that waits for input sleeps until the blink next changes what is shown: the first
// microsecond of the cursor's next phase, on which the characters' changes fall too; in
// mode 13h nothing blinks.
TEST(HardwareCursor, TheNextBlinkIsTheFirstMicrosecondOfTheCursorsNextPhase)
{
    struct Case {
        uint64_t timeUs;
        uint64_t nextUs;
    };
    const std::vector<Case> cases = {
        {1000, 114286},    // refresh 8 begins at 114285.7 us
        {114286, 228572},  // refresh 16, from its own first microsecond
        {3600000000, 3600114286},
    };
    TestHost host;
    pc::Machine m(host);
    m.run([&] {
        pc::setVideoMode(pc::kModeText80);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.timeUs);
            advanceTo(m, c.timeUs);
            EXPECT_EQ(pc::nextBlinkUs(m), c.nextUs);
            // Just before it the cursor shows as it does now, and there it turns.
            const bool shown = pc::hardwareCursor(m).shown;
            advanceTo(m, c.nextUs - 1);
            EXPECT_EQ(pc::hardwareCursor(m).shown, shown);
            advanceTo(m, c.nextUs);
            EXPECT_NE(pc::hardwareCursor(m).shown, shown);
        }
        pc::setVideoMode(pc::kModeGraphics);
        EXPECT_EQ(pc::nextBlinkUs(m), std::nullopt);
        return 0;
    });
}

}  // namespace
