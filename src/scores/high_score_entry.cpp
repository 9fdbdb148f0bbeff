#include "scores/high_score_entry.h"

#include <cstddef>

#include "pc/dos.h"
#include "pc/keyboard.h"
#include "scores/high_score_screen_layout.h"
#include "scores/high_score_table.h"

namespace tangleroo {

namespace {

// `length` characters of `text`, written afresh at (column, screenRow) and then typed over,
// in blinking red as the original typed them; the text cursor's underline marks the place the
// next character takes, and after the last place the entry wraps round to the first.
void editField(char* text, std::size_t length, int column, int screenRow)
{
    pc::textcolor(pc::kRed + pc::kBlink);
    pc::gotoxy(column, screenRow);
    pc::cprintf("%s", text);
    pc::gotoxy(column, screenRow);
    std::size_t position = 0;
    for (int key = readEntryKey(); key != pc::key::kEnter && key != pc::key::kEscape; key = readEntryKey()) {
        pc::putch(key);
        text[position] = static_cast<char>(key);
        position = (position + 1) % length;
        pc::gotoxy(column + static_cast<int>(position), screenRow);
    }
}

}  // namespace

void editNameField(int16_t row)
{
    editField(highScores.names[row], sizeof highScores.names[row] - 1, kNameColumn, row + kFirstListRow);
}

void editDateField(int16_t row)
{
    editField(highScores.dates[row], sizeof highScores.dates[row] - 1, kDateColumn, row + kFirstListRow);
}

// The original's entry knows no editing: a key below a space (Backspace among them) is no
// character and is passed over, and Esc ends the field as Enter does, keeping what was typed,
// for the list must have a row for the new score either way.
int readEntryKey()
{
    for (;;) {
        const int key = pc::getch();
        if ((key >= ' ' && key <= 255) || key == pc::key::kEnter || key == pc::key::kEscape) {
            return key;
        }
    }
}

}  // namespace tangleroo
