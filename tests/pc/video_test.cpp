/*
 * Checks the picture from the hardware state up to the composed screen: the default palette, mode
 * setting and DAC writes, then visiblePicture() in graphics and text modes, and last the mouse
 * cursor laid over the result. The tests drive the PC through the same free functions a program
 * would call, inside a running machine, and look at the outcome through the machine's video state
 * or a Picture. The pictures are snapshots, so a test takes a new one after each change it wants
 * to see.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"
#include "pc/vga_palette.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

// Runs body on a fresh machine, so no test inherits a mode, palette or cursor. The body returns
// nothing, which the ASSERT macros need as they leave by a plain return; the wrapper supplies the
// program's exit code.
template <typename Body>
void onPc(Body body)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        body(machine);
        return 0;
    });
}

TEST(Video, TheDefaultTableIsTheBiosOne)
{
    struct Entry {
        int index, r, g, b;
    };
    // Components are DAC values from 0 to 63, not 0 to 255.
    const Entry entries[] = {
        {0, 0, 0, 0},     {1, 0, 0, 42},  {6, 42, 21, 0},    {7, 42, 42, 42},   {15, 63, 63, 63}, {16, 0, 0, 0},
        {31, 63, 63, 63}, {32, 0, 0, 63}, {101, 45, 58, 63}, {247, 11, 12, 16}, {248, 0, 0, 0},   {255, 0, 0, 0},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(pc::kDefaultVgaPalette[e.index].r, e.r) << e.index;
        EXPECT_EQ(pc::kDefaultVgaPalette[e.index].g, e.g) << e.index;
        EXPECT_EQ(pc::kDefaultVgaPalette[e.index].b, e.b) << e.index;
    }
}

TEST(Video, ModeThirteenClearsTheScreenAndLoadsTheDefaultColours)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        const std::array<uint8_t, 3> black = {0, 0, 0};
        pc::setDacBlock(0, 1, black.data());
        pc::vgaMemory()[123] = 5;
        // Setting the mode that is already on still clears the memory: the pixel of 5 just written
        // must be gone.
        pc::setVideoMode(pc::kModeGraphics);
        EXPECT_EQ(pc::vgaMemory()[123], 0);
        EXPECT_EQ(m.video().dac()[0].r, 0);
        EXPECT_EQ(m.video().dac()[7].r, 42);
        EXPECT_EQ(m.video().dac()[101].r, 45);
        EXPECT_EQ(m.video().dac()[101].g, 58);
        EXPECT_EQ(m.video().dac()[101].b, 63);
        EXPECT_EQ(m.video().dac()[255].r, 0);
    });
}

TEST(Video, DacBlocksKeepTheLowSixBitsAndStopAtTheLastRegister)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        // Only value AND 3Fh is kept: FFh gives 3Fh, 40h and 80h give 0, 41h and C1h give 1.
        const std::array<uint8_t, 6> rgb = {0xFF, 0x40, 0x3F, 0x80, 0x41, 0xC1};
        pc::setDacBlock(254, 2, rgb.data());
        EXPECT_EQ(m.video().dac()[254].r, 0x3F);
        EXPECT_EQ(m.video().dac()[254].g, 0x00);
        EXPECT_EQ(m.video().dac()[254].b, 0x3F);
        EXPECT_EQ(m.video().dac()[255].r, 0x00);
        EXPECT_EQ(m.video().dac()[255].g, 0x01);
        EXPECT_EQ(m.video().dac()[255].b, 0x01);
        // 256 registers of 3 bytes each, so the source is long enough for the full count even
        // though only registers 200 to 255 can take it.
        std::array<uint8_t, 768> all{};
        all.fill(21);
        pc::setDacBlock(200, 256, all.data());  // runs past 255: stops there
        EXPECT_EQ(m.video().dac()[199].r, pc::kDefaultVgaPalette[199].r);
        EXPECT_EQ(m.video().dac()[255].b, 21);
        // A block starting below register 0 must not spill into it: register 0 stays 0 although
        // the data is all 21.
        pc::setDacBlock(-1, 2, all.data());
        EXPECT_EQ(m.video().dac()[0].r, 0);
    });
}

TEST(ScreenPicture, ModeThirteenIsVgaMemoryWithTheDacAsPalette)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        pc::vgaMemory()[320 * 199 + 319] = 101;
        const std::array<uint8_t, 3> rgb = {1, 32, 63};
        pc::setDacBlock(3, 1, rgb.data());
        const pc::Picture picture = pc::visiblePicture(m);
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 200);
        EXPECT_EQ(picture.at(319, 199), 101);
        ASSERT_EQ(picture.palette.size(), 256u);
        // DAC values are scaled by 255/63 and rounded: 45 gives 182.1, so 182, and 58 gives 234.8,
        // so 235.
        EXPECT_EQ(picture.palette[101], (pc::Rgb8{182, 235, 255}));
        EXPECT_EQ(picture.palette[3], (pc::Rgb8{4, 130, 255}));
        EXPECT_EQ(picture.palette[7], (pc::Rgb8{170, 170, 170}));
    });
    for (int v = 0; v < 64; ++v) {
        EXPECT_EQ(pc::dacTo8Bit(static_cast<uint8_t>(v)), static_cast<int>(v * 255.0 / 63.0 + 0.5)) << v;
    }
}

TEST(ScreenPicture, TextModesDrawTheCellsAndBlinkByPcTime)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeText40);
        pc::textbackground(1);
        // Adding 128 sets the blink bit; the colour itself is 14.
        pc::textcolor(14 + 128);
        pc::putch(219);  // a full block: every pixel in the foreground
        pc::textcolor(15);
        pc::putch(' ');
        pc::Picture picture = pc::visiblePicture(m);
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 200);
        ASSERT_EQ(picture.palette.size(), 16u);
        EXPECT_EQ(picture.at(3, 3), 14);
        // Cells are 8 pixels wide, so x = 11 lies in the second one, where the space shows only
        // background 1. The pixel at 20, 20 is in a cell never written and stays black.
        EXPECT_EQ(picture.at(11, 3), 1);
        EXPECT_EQ(picture.at(20, 20), 0);
        // 16 refreshes on, 16 off, at 70 Hz.
        pc::delay(16 * 1000 / 70 + 1);
        picture = pc::visiblePicture(m);
        // Half a blink lasts 16/70 s, about 228.6 ms. The delay is 228 + 1 = 229 ms, just past it,
        // so the block has gone to its background; a second delay, 458 ms in all, passes the full
        // 457.1 ms and brings it back.
        EXPECT_EQ(picture.at(3, 3), 1);
        pc::delay(16 * 1000 / 70 + 1);
        EXPECT_EQ(pc::visiblePicture(m).at(3, 3), 14);
        pc::setVideoMode(pc::kModeText80);
        EXPECT_EQ(pc::visiblePicture(m).width, 640);
    });
}

TEST(ScreenPicture, TheCursorIsComposedOverACopyOnly)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        std::fill(pc::vgaMemory(), pc::vgaMemory() + pc::kVgaBytes, 0x33);
        pc::MouseRegs regs{0x00};
        pc::int33(regs);
        // The driver's x counts two units a pixel in mode 13h, so 100 is pixel 50; y is taken as
        // it is.
        regs = {0x04, 0, 100, 50};
        pc::int33(regs);
        pc::Picture picture = pc::visiblePicture(m);
        pc::composeMouseCursor(m, picture);
        EXPECT_EQ(picture.at(50, 50), 0x33);  // hidden after the reset
        regs = {0x01};
        pc::int33(regs);
        // The same picture is used again: the call above left it untouched because the cursor was
        // hidden.
        pc::composeMouseCursor(m, picture);
        EXPECT_EQ(picture.at(50, 50), 0x00);  // tip: screen bit 0, cursor bit 0: black outline
        EXPECT_EQ(picture.at(51, 51), 0x0F);  // row 1, column 1: the white inside
        EXPECT_EQ(picture.at(52, 51), 0x00);  // row 1, column 2: outline
        EXPECT_EQ(picture.at(53, 51), 0x33);  // row 1, column 3: the picture shows through
        EXPECT_EQ(picture.at(50, 65), 0x33);  // row 15: screen mask FCFF keeps column 0
        // FCFF has bits 9 and 8 clear, which are columns 6 and 7 counted from the left, so the
        // picture is blanked there and column 6 comes out black.
        EXPECT_EQ(picture.at(56, 65), 0x00);
        EXPECT_EQ(pc::vgaMemory()[50 * 320 + 50], 0x33);  // never in VGA memory
        // The range holds x to pixel 319, the last one, and y to the last row. Only the cursor's
        // tip is inside the picture; the rest must be dropped rather than written past a row or
        // the end.
        regs = {0x04, 0, 639, 199};
        pc::int33(regs);
        picture = pc::visiblePicture(m);
        pc::composeMouseCursor(m, picture);  // clipped at the edges
        EXPECT_EQ(picture.at(319, 199), 0x00);
    });
}

TEST(ScreenPicture, TheTextCursorInvertsItsCell)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeText80);
        pc::textbackground(1);
        pc::textcolor(14 + 128);
        // gotoxy counts from 1, so column 3 of row 2 covers pixels 16 to 23 across and 8 to 15
        // down. The mouse at 20, 12 and the pixel checked at 17, 9 are both in that cell.
        pc::gotoxy(3, 2);
        pc::putch(219);
        pc::MouseRegs regs{0x00};
        pc::int33(regs);
        regs = {0x01};
        pc::int33(regs);
        regs = {0x04, 0, 20, 12};
        pc::int33(regs);
        pc::Picture picture = pc::visiblePicture(m);
        pc::composeMouseCursor(m, picture);
        // Attribute 9Eh becomes (9Eh AND 77h) XOR 77h = 61h: the block in blue on brown.
        EXPECT_EQ(picture.at(17, 9), 1);
    });
}

}  // namespace
