/*
 * Exercises the PC's screen output, line input, keyboard and idle detection through the DOS-style
 * free functions, then inspects the machine behind them. A test scripts its keys on a TestHost by
 * PC time, runs a body on a Machine and compares video memory, text cells, cursor, buffered input
 * or the speaker log. Keys must be scheduled before the run, since a program waiting for input
 * gets them only from the host. Cursor calls count columns and rows from 1, whereas cells and text
 * rows count from 0. The last test runs with no host at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/dos.h"
#include "pc/font.h"
#include "pc/machine.h"
#include "pc/text_export.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

// Runs `body` on a fresh machine whose host types `keys` (one key each millisecond from 1 ms).
template <typename Body>
int onPc(Body body, const std::vector<pc::KeyPress>& keys = {})
{
    // The host is declared before the machine that refers to it, so it is also destroyed after it.
    TestHost host;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The key is captured by value because the callback runs later, when the loop variable is
        // gone.
        host.at((i + 1) * 1000, [key = keys[i]](pc::Machine& m) { m.pressKey(key); });
    }
    pc::Machine machine(host);
    // run() needs an exit status, so the wrapper supplies 0 and bodies can return nothing.
    return machine.run([&] {
        body(machine);
        return 0;
    });
}

// Makes presses with scan code 0, which suits plain characters only; extended keys such as the
// arrows need character 0 and a scan code.
std::vector<pc::KeyPress> typed(const std::string& text)
{
    std::vector<pc::KeyPress> keys;
    for (const char c : text) keys.push_back({static_cast<uint8_t>(c), 0});
    return keys;
}

std::string row(const pc::Machine& m, int r) { return pc::textRow(m.video(), r); }

// The cell's pixels in mode 13h match the glyph drawn `foreground` on `background`.
bool cellShows(const pc::Machine& m, int column, int row, uint8_t code, uint8_t foreground, uint8_t background)
{
    const pc::Glyph& glyph = pc::fontGlyph(code);
    // The cast is only for reaching the pixels from a const machine; nothing is written through
    // the pointer.
    const uint8_t* vga = const_cast<pc::Machine&>(m).video().vga();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a glyph byte is the leftmost pixel, so 0x80 >> x walks the row from left to
            // right.
            const uint8_t want = (glyph[y] & (0x80 >> x)) != 0 ? foreground : background;
            // A scan line is 320 bytes and a cell is 8 by 8 pixels: cell (33, 0) starts at byte
            // 264, cell (0, 1) at byte 2560.
            if (vga[(row * 8 + y) * 320 + column * 8 + x] != want) return false;
        }
    }
    return true;
}

TEST(Teletype, ModeThirteenPaintsWholeCellsInColourSevenOnZero)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        // Colour 200 is neither the text's foreground nor its background, so any pixel the
        // teletype fails to paint shows up, as does any it paints outside its cells.
        std::fill(pc::vgaMemory(), pc::vgaMemory() + pc::kVgaBytes, 200);
        pc::gotoxy(34, 1);
        pc::printf("Lvl:%i", 12);
        EXPECT_TRUE(cellShows(m, 33, 0, 'L', 7, 0));
        EXPECT_TRUE(cellShows(m, 38, 0, '2', 7, 0));
        // Six characters starting at column 34 fill columns 34 to 39, which leaves the cursor on
        // 40, the last one, without a wrap.
        EXPECT_EQ(pc::wherex(), 40);
        EXPECT_EQ(pc::vgaMemory()[32 * 8], 200);  // the cell before is untouched
        pc::gotoxy(13, 1);
        // The %-2i pads 9 to "9 ", so the four cells 12 to 15 hold code 249, '9', a space and '|'.
        // The space must paint its whole cell with background.
        pc::printf("%c%-2i|", 249, 9);
        EXPECT_TRUE(cellShows(m, 12, 0, 249, 7, 0));
        EXPECT_TRUE(cellShows(m, 14, 0, ' ', 7, 0));
        EXPECT_TRUE(cellShows(m, 15, 0, '|', 7, 0));
    });
}

TEST(Teletype, WrapsAfterTheLastColumnAndScrollsAtTheBottom)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeGraphics);
        pc::gotoxy(39, 1);
        pc::printf("abc");
        EXPECT_TRUE(cellShows(m, 39, 0, 'b', 7, 0));
        EXPECT_TRUE(cellShows(m, 0, 1, 'c', 7, 0));
        EXPECT_EQ(pc::wherex(), 2);
        EXPECT_EQ(pc::wherey(), 2);

        std::fill(pc::vgaMemory(), pc::vgaMemory() + pc::kVgaBytes, 9);
        // Row 24 is cell row 23; the scroll caused by the Z below lifts this text to cell row 22.
        pc::gotoxy(1, 24);
        pc::printf("top");
        pc::gotoxy(40, 25);
        pc::printf("Z");  // the last cell: the screen scrolls at once
        EXPECT_EQ(pc::wherex(), 1);
        EXPECT_EQ(pc::wherey(), 25);
        EXPECT_TRUE(cellShows(m, 39, 23, 'Z', 7, 0));
        EXPECT_TRUE(cellShows(m, 0, 22, 't', 7, 0));
        for (int i = 192 * 320; i < pc::kVgaBytes; ++i) ASSERT_EQ(pc::vgaMemory()[i], 0) << i;
        EXPECT_EQ(pc::vgaMemory()[0], 9);  // what was row 2 moved up
    });
}

TEST(Teletype, ControlCharactersMoveTheCursor)
{
    onPc([](pc::Machine&) {
        pc::setVideoMode(pc::kModeGraphics);
        pc::gotoxy(5, 3);
        // From column 5: "ab" leads to 7, backspace to 6, 'c' to 7, the carriage return to 1 and
        // 'd' to 2, all on row 3.
        pc::printf("ab\bc\rd");
        EXPECT_EQ(pc::wherex(), 2);
        EXPECT_EQ(pc::wherey(), 3);
        pc::printf("\n");  // DOS writes '\n' as CR LF
        EXPECT_EQ(pc::wherex(), 1);
        EXPECT_EQ(pc::wherey(), 4);
        pc::printf("\b\b");  // never back past column 1
        EXPECT_EQ(pc::wherex(), 1);
        pc::gotoxy(41, 3);  // outside the screen: ignored
        pc::gotoxy(0, 3);
        pc::gotoxy(3, 26);
        EXPECT_EQ(pc::wherex(), 1);
        EXPECT_EQ(pc::wherey(), 4);
    });
}

TEST(Teletype, BellSoundsTheBiosBeep)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        pc::printf("\a");
        return 0;
    });
    // One beep is two speaker events, on and then off. The assertion is fatal because the lines
    // after it index both.
    ASSERT_EQ(host.speaker().size(), 2u);
    EXPECT_EQ(host.speaker()[0].state.divisor, 1331u);
    // 1193182 / 1331 is 896.46, kept as a whole number; the beep lasts 31/64 of a second, which is
    // 484375 us.
    EXPECT_EQ(host.speaker()[0].state.requestedHz, 896u);
    EXPECT_EQ(host.speaker()[1].timeUs - host.speaker()[0].timeUs, 484375u);
    EXPECT_FALSE(host.speaker()[1].state.on);
}

TEST(TextModes, TeletypeKeepsAttributesAndConioWritesThem)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeText80);
        EXPECT_EQ(m.video().textGeometry().columns, 80);
        pc::textbackground(7);
        pc::textcolor(1);
        pc::clrscr();
        // An attribute holds the background in its high nibble and the foreground in its low one:
        // 7 and 1 give 0x71.
        EXPECT_EQ(m.video().cell(79, 24).attribute, 0x71);
        pc::gotoxy(31, 2);
        pc::textcolor(15);
        pc::textbackground(1);
        pc::cprintf("T a n");
        EXPECT_EQ(m.video().cell(30, 1).character, 'T');
        EXPECT_EQ(m.video().cell(30, 1).attribute, 0x1F);
        pc::gotoxy(1, 5);
        pc::printf("plain");  // keeps the cells' light grey background and blue text
        EXPECT_EQ(m.video().cell(0, 4).character, 'p');
        EXPECT_EQ(m.video().cell(0, 4).attribute, 0x71);
        // Adding 128 asks for blinking, which is bit 7 of the attribute: 0x80 + background 1 * 16
        // + colour 4 = 0x94.
        pc::textcolor(4 + 128);
        EXPECT_EQ(m.console().attribute(), 0x94);
        // Only three bits of the background count: 14 & 7 is 6, so the result is 0x80 + 0x60 + 4 =
        // 0xE4.
        pc::textbackground(14);  // backgrounds are 0..7; blink stays
        EXPECT_EQ(m.console().attribute(), 0xE4);
    });
}

TEST(TextModes, ConioLineFeedKeepsTheColumnAndClreolClearsToTheEnd)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeText40);
        pc::gotoxy(5, 3);
        // After "ab" the cursor is in column 7. The line feed only moves it down, so "cd" lands in
        // cells 6 and 7 of the next row, unlike printf's '\n', which also returns to column 1.
        pc::cprintf("ab\ncd");
        EXPECT_EQ(row(m, 2).substr(4, 2), "ab");
        EXPECT_EQ(row(m, 3).substr(6, 2), "cd");
        pc::textbackground(4);
        pc::gotoxy(7, 4);
        pc::clreol();
        // Clearing from column 7 removes just the "cd", and the row was blank before it. The
        // attributes show where clearing began: cell 5 keeps 0x07, cell 6 has red behind it.
        EXPECT_EQ(row(m, 3), std::string(40, ' '));
        EXPECT_EQ(m.video().cell(5, 3).attribute, 0x07);
        EXPECT_EQ(m.video().cell(6, 3).attribute, 0x47);
        EXPECT_EQ(m.video().cell(39, 3).attribute, 0x47);
        EXPECT_EQ(pc::wherex(), 7);
        pc::gotoxy(40, 25);
        pc::putch('x');  // scrolls, the new row in the current colours
        EXPECT_EQ(row(m, 23).back(), 'x');
        EXPECT_EQ(m.video().cell(0, 24).attribute, 0x47);
    });
}

TEST(TextModes, ModeSetClearsTheScreenAndHomesTheCursor)
{
    onPc([](pc::Machine& m) {
        pc::gotoxy(10, 10);
        pc::printf("x");
        pc::setVideoMode(pc::kModeText80);
        EXPECT_EQ(pc::wherex(), 1);
        EXPECT_EQ(pc::wherey(), 1);
        EXPECT_EQ(row(m, 9), std::string(80, ' '));
        pc::setVideoMode(0x12);  // not a mode this adapter has: ignored
        EXPECT_EQ(m.video().mode(), pc::kModeText80);
    });
}

TEST(TextScreen, RowsAboveTheCursorGoToTheTerminal)
{
    onPc([](pc::Machine& m) {
        pc::setVideoMode(pc::kModeText80);
        pc::textbackground(7);
        pc::clrscr();
        pc::gotoxy(3, 1);
        pc::textcolor(15);
        pc::textbackground(1);
        pc::cprintf("Hi");
        pc::gotoxy(1, 3);
        pc::textbackground(0);
        pc::textcolor(7);
        // Codes 82h and E9h are é and Θ in the PC's character set, and the export turns them into
        // UTF-8.
        pc::cprintf("\x82t\xe9");
        pc::gotoxy(1, 4);
        // The cursor is on row 4, so three rows are exported. Plain style drops trailing blanks,
        // and an empty row still yields its newline.
        EXPECT_EQ(pc::textScreenAboveCursor(m.video(), m.console(), pc::TextStyle::Plain), "  Hi\n\nét\u0398\n");
        const std::string ansi = pc::textScreenAboveCursor(m.video(), m.console(), pc::TextStyle::Ansi);
        // ANSI style keeps the trailing blanks, since their background is visible: 2 + 2 + 76
        // cells make 80. Colours are renumbered too, as PC blue is 1 but ANSI blue is 4, hence 44.
        EXPECT_EQ(ansi.substr(0, ansi.find('\n')),
                  "\x1b[0;37;47m  \x1b[0;97;44mHi\x1b[0;37;47m" + std::string(76, ' ') + "\x1b[0m");
        pc::setVideoMode(pc::kModeGraphics);
        EXPECT_EQ(pc::textScreenAboveCursor(m.video(), m.console(), pc::TextStyle::Plain), "");
    });
}

TEST(LineInput, EchoesAndEditsLikeDos)
{
    struct Case {
        std::vector<pc::KeyPress> keys;
        int value;
        const char* echo;
    };
    const pc::KeyPress backspace{8, 0};
    const pc::KeyPress left{0, 75};
    const pc::KeyPress esc{27, 0};
    const pc::KeyPress enter{13, 0};
    const pc::KeyPress up{0, 72};
    // Left erases like Backspace, and either does nothing on an empty line. Esc echoes a backslash
    // and starts the line afresh; Up, Tab and Ctrl-A are ignored.
    const Case cases[] = {
        {{{'4', 0}, {'2', 0}, enter}, 42, "42"},
        {{{'1', 0}, {'9', 0}, backspace, {'2', 0}, enter}, 12, "12"},
        {{{'7', 0}, left, left, backspace, {'5', 0}, enter}, 5, "5"},
        {{{'9', 0}, {'9', 0}, esc, {'3', 0}, enter}, 3, "99\\"},
        {{{'8', 0}, up, {9, 0}, {1, 0}, {'1', 0}, enter}, 81, "81"},
    };
    for (const Case& c : cases) {
        onPc(
            [&](pc::Machine& m) {
                pc::setVideoMode(pc::kModeText40);
                pc::gotoxy(34, 6);
                int value = -1;
                EXPECT_EQ(pc::scanfInt(&value), 1);
                EXPECT_EQ(value, c.value);
                EXPECT_EQ(row(m, 5).substr(33, std::string(c.echo).size()), c.echo);
                // A trailing backslash in the expected echo marks the Esc case, which ends one row
                // lower.
                const bool cancelled = std::string(c.echo).back() == '\\';
                // Enter echoes CR LF; Esc moved to a new line first.
                EXPECT_EQ(pc::wherey(), cancelled ? 8 : 7);
                EXPECT_EQ(pc::wherex(), 1);
                if (cancelled) {
                    EXPECT_EQ(row(m, 6).substr(0, 1), "3");
                }
            },
            c.keys);
    }
}

TEST(LineInput, AFullLineBeepsAndDropsKeys)
{
    std::vector<pc::KeyPress> keys(130, pc::KeyPress{'1', 0});
    keys.push_back({13, 0});
    TestHost host;
    for (size_t i = 0; i < keys.size(); ++i) {
        host.at((i + 1) * 1000, [key = keys[i]](pc::Machine& m) { m.pressKey(key); });
    }
    pc::Machine machine(host);
    machine.run([&] {
        pc::setVideoMode(pc::kModeText80);
        int value = 0;
        EXPECT_EQ(pc::scanfInt(&value), 1);
        EXPECT_EQ(value, 2147483647);  // saturated, as strtol does
        return 0;
    });
    // 127 characters fit; the other 3 each sounded the bell.
    EXPECT_EQ(host.speaker().size(), 6u);
    EXPECT_EQ(pc::textRow(machine.video(), 0), std::string(80, '1'));
    // The 127 echoed characters fill row 0 with 80 and leave 47 on row 1; the dropped keys must
    // not be echoed.
    EXPECT_EQ(pc::textRow(machine.video(), 1).substr(0, 48), std::string(47, '1') + " ");
}

TEST(LineInput, ScanfIntReadsNumbersTheWayPercentIDoes)
{
    struct Case {
        const char* line;
        int result;
        int value;
        const char* left;  // what stays buffered
    };
    // The prefix picks the base: "010" is octal 8, and "09" stops at the 9, which is no octal
    // digit. "0xg" reads as 0 and gives back both 'x' and 'g'. On a failed match the value keeps
    // its -1 and the whole text stays buffered, sign included.
    const Case cases[] = {
        {"123", 1, 123, "\n"},   {"  -45 6", 1, -45, " 6\n"},
        {"+7x", 1, 7, "x\n"},    {"010", 1, 8, "\n"},
        {"09", 1, 0, "9\n"},     {"0x1F", 1, 31, "\n"},
        {"0XaZ", 1, 10, "Z\n"},  {"0xg", 1, 0, "xg\n"},
        {"0", 1, 0, "\n"},       {"-2147483649", 1, -2147483647 - 1, "\n"},
        {"abc", 0, -1, "abc\n"}, {"-x", 0, -1, "-x\n"},
    };
    for (const Case& c : cases) {
        std::vector<pc::KeyPress> keys = typed(c.line);
        keys.push_back({13, 0});
        onPc(
            [&](pc::Machine& m) {
                int value = -1;
                EXPECT_EQ(pc::scanfInt(&value), c.result) << c.line;
                EXPECT_EQ(value, c.value) << c.line;
                EXPECT_EQ(m.console().bufferedInput(), c.left) << c.line;
                pc::flushStdin();
                EXPECT_EQ(m.console().bufferedInput(), "");
            },
            keys);
    }
}

TEST(LineInput, EmptyLinesAreSkippedAndTheRestOfALineIsKept)
{
    std::vector<pc::KeyPress> keys = {{13, 0}, {' ', 0}, {13, 0}};
    for (const pc::KeyPress& k : typed("5 6")) keys.push_back(k);
    keys.push_back({13, 0});
    onPc(
        [&](pc::Machine& m) {
            int a = 0;
            int b = 0;
            EXPECT_EQ(pc::scanfInt(&a), 1);
            // Seven keys arrive 1 ms apart: Enter, space, Enter, '5', space, '6', Enter. The first
            // call therefore returns at 7 ms.
            EXPECT_EQ(m.nowUs() / 1000, 7u);  // three lines were read
            EXPECT_EQ(pc::scanfInt(&b), 1);   // from the buffer, no new line
            EXPECT_EQ(a, 5);
            EXPECT_EQ(b, 6);
            EXPECT_EQ(m.nowUs() / 1000, 7u);
        },
        keys);
}

TEST(Keyboard, ExtendedKeysReadAsTwoCodesAndTheBufferHoldsFifteen)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        EXPECT_FALSE(pc::kbhit());
        EXPECT_TRUE(machine.pressKey({0, 72}));
        EXPECT_TRUE(pc::kbhit());
        // One press of an extended key takes two reads: first 0, then the scan code, 72 for Up.
        EXPECT_EQ(pc::getch(), 0);
        EXPECT_TRUE(pc::kbhit());  // the scan code still waits
        EXPECT_EQ(pc::getch(), 72);
        EXPECT_FALSE(pc::kbhit());
        for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine.pressKey({static_cast<uint8_t>('a' + i), 0}));
        // A press into a full buffer is refused and reported, and the fifteen keys already waiting
        // keep their order.
        EXPECT_FALSE(machine.pressKey({'z', 0}));
        for (int i = 0; i < 15; ++i) EXPECT_EQ(pc::getch(), 'a' + i);
        EXPECT_FALSE(pc::kbhit());
        return 0;
    });
}

TEST(Keyboard, WaitingForAKeyLetsTheHostJumpToIt)
{
    TestHost host;
    host.at(5000000, [](pc::Machine& m) { m.pressKey({'q', 0}); });
    pc::Machine machine(host);
    const int status = machine.run([] { return pc::getch(); });
    EXPECT_EQ(status, 'q');
    EXPECT_EQ(machine.nowUs(), 5000000u);
    // The whole five-second wait is a single idle call, not a series of polls.
    EXPECT_EQ(host.idleCount(), 1);
}

TEST(Idle, OnlyPollsWithNothingNewBetweenThemCountAsIdle)
{
    TestHost host;
    // The callback does nothing; it only gives the host a next moment to jump to.
    host.at(1000000, [](pc::Machine&) {});
    pc::Machine machine(host);
    machine.run([&] {
        // Polls mixed with clock reads are a game running, never idle.
        for (int i = 0; i < 1000; ++i) {
            pc::kbhit();
            pc::biosTicks();
        }
        EXPECT_EQ(host.idleCount(), 0);
        // A menu's loop: the PC goes idle and the host jumps to its next moment.
        while (machine.nowUs() < 1000000) {
            // The registers are set anew on each pass because the interrupt also returns its
            // results in them.
            pc::MouseRegs regs{0x05, 0};
            pc::int33(regs);
            pc::kbhit();
        }
        EXPECT_EQ(host.idleCount(), 1);
        return 0;
    });
}

TEST(Idle, TheDetachedPcPollsOnAndEndsTheProgramOnlyWhenItMustWait)
{
    // Tests of the game run their frames on the PC that is current, with no host.
    for (int i = 0; i < 100000; ++i) {
        pc::MouseRegs regs{0x03};
        pc::int33(regs);
        EXPECT_FALSE(pc::kbhit());
    }
    try {
        pc::getch();
        ADD_FAILURE() << "getch returned with no host to give a key";
    } catch (const pc::ProgramExit& exit) {
        // With no host no key can ever come, so waiting ends the program by an exception, with
        // status 0, instead of hanging.
        EXPECT_EQ(exit.status, 0);
    }
}

}  // namespace
