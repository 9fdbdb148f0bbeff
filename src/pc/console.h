// The console: DOS's standard input and output on the screen, and conio's direct text.
//
// Rules of the real machine kept here:
// - One text cursor, by cell, shared by both kinds of output; a mode set puts it home. The
//   grid is 40 x 25 cells in modes 1 and 13h, 80 x 25 in mode 3.
// - DOS output goes through the BIOS teletype. CR, LF and backspace move the cursor (never
//   back past column 1); BEL sounds the bell; any other code is drawn at the cursor, which
//   then moves right and wraps to the next row after the last column. Past the last row the
//   screen scrolls up a row. In mode 13h the teletype repaints the whole 8 x 8 cell, font
//   pixels in colour 7 and the rest 0, and scrolling paints the new row 0. In the text modes
//   it writes the character only, keeping the cell's attribute; the new row after a scroll
//   takes the attribute found at the cursor.
// - conio output (putch, cprintf) writes character and current attribute; LF moves down
//   without returning to column 1, as conio's does, and a scroll fills the new row with the
//   current attribute. textcolor keeps the background (and sets blink with +128),
//   textbackground keeps the foreground and blink. clrscr and clreol fill with the current
//   attribute; in mode 13h they fill pixels with the attribute byte, as the BIOS's scroll
//   does in graphics modes, and conio text there is drawn in the attribute's colours.
// - Standard input is a buffer filled a line at a time by DOS line input: at most 127
//   characters and Enter, echoed at the cursor. Backspace and Left erase the last character
//   (echo BS, space, BS), never past the start; Esc echoes a backslash, moves to a new line
//   and starts the line again; Enter echoes CR LF and ends the line; a key that would
//   overfill the line sounds the bell and is dropped. Other control and extended keys are
//   dropped.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

class Machine;
class Video;

class Console {
public:
    static constexpr size_t kLineCapacity = 127;

    Console(Machine& machine, Video& video) : machine_(machine), video_(video) {}

    void home();
    void teletype(uint8_t code);
    void conioPut(uint8_t code);

    void gotoxy(int column, int row);
    int wherex() const { return column_ + 1; }
    int wherey() const { return row_ + 1; }
    void textcolor(int color);
    void textbackground(int color);
    uint8_t attribute() const { return attribute_; }
    void clrscr();
    void clreol();

    void flushStdin();
    int scanfInt(int* value);
    // What line input has buffered and the program has not read yet.
    std::string bufferedInput() const { return stdin_.substr(stdinPosition_); }

private:
    void advance(uint8_t scrollAttribute);
    void lineFeed(uint8_t scrollAttribute);
    void scrollUp(uint8_t attribute);
    void drawGlyph(int column, int row, uint8_t code, uint8_t foreground, uint8_t background);
    void fillCells(int fromColumn, int toColumn, int row, uint8_t attribute);
    void readLine();
    char nextInputCharacter();

    Machine& machine_;
    Video& video_;
    int column_ = 0;
    int row_ = 0;
    uint8_t attribute_ = 0x07;
    std::string stdin_;
    size_t stdinPosition_ = 0;
};

}  // namespace pc
