#include "scores/high_score_screen.h"

#include <cstdio>
#include <cstring>

#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "scores/high_score_entry.h"
#include "scores/high_score_file.h"
#include "scores/high_score_screen_layout.h"
#include "scores/high_score_table.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr int kTitleColumn = 9;
constexpr int kHeadRow = 3;
constexpr int kExitColumn = 5;
constexpr int kExitRow = 25;

// Text mode, all brown, the header and every row in blue on cyan.
void drawHighScoreList()
{
    pc::setVideoMode(pc::kModeText40);
    pc::textbackground(pc::kBrown);
    pc::clrscr();
    drawHighScoreHeader();
    pc::textcolor(pc::kBlue);
    pc::textbackground(pc::kCyan);
    for (int16_t row = 0; row < kHighScoreRows; ++row) {
        drawHighScoreRow(row);
    }
}

void drawExitHint()
{
    pc::gotoxy(kExitColumn, kExitRow);
    pc::cprintf("ESC=exit");
}

void waitForEscape()
{
    while (pc::getch() != pc::key::kEscape) {
    }
}

// Month, day and the year's last two digits, each right-aligned in two places, in the American
// order the original's DOS wrote dates in, kept so that a list the original made reads the
// same. A calendar gone wrong could give wider numbers; the field still gets only its eight
// characters.
void writeTodaysDate(char (&date)[9])
{
    const pc::Date today = pc::systemDate();
    char text[40];
    std::snprintf(text, sizeof text, "%2i/%2i/%2i", today.month, today.day, today.year % 100);
    std::memcpy(date, text, sizeof date - 1);
    date[sizeof date - 1] = '\0';
}

}  // namespace

void drawHighScoreHeader()
{
    pc::textcolor(pc::kWhite);
    pc::textbackground(pc::kMagenta);
    pc::gotoxy(1, 1);
    pc::clreol();
    pc::gotoxy(kTitleColumn, 1);
    pc::cprintf("H I G H   S C O R E S");
    pc::textcolor(pc::kBlue);
    pc::textbackground(pc::kLightGrey);
    pc::gotoxy(kNameColumn, kHeadRow);
    pc::cprintf("Player");
    pc::gotoxy(kScoreColumn, kHeadRow);
    pc::cprintf("Score");
    pc::gotoxy(kLevelColumn, kHeadRow);
    pc::cprintf("Level");
    pc::gotoxy(kDateColumn, kHeadRow);
    pc::cprintf("Date");
}

void drawHighScoreRow(int16_t row)
{
    const int screenRow = row + kFirstListRow;
    pc::gotoxy(kPositionColumn, screenRow);
    pc::cprintf("%2i.", row + 1);
    pc::gotoxy(kNameColumn, screenRow);
    pc::cprintf("%3s", highScores.names[row]);
    pc::gotoxy(kScoreColumn, screenRow);
    pc::cprintf("%10lu", static_cast<unsigned long>(highScores.scores[row]));
    pc::gotoxy(kLevelColumn, screenRow);
    pc::cprintf("%3i", highScores.levels[row]);
    pc::gotoxy(kDateColumn, screenRow);
    pc::cprintf("%8s", highScores.dates[row]);
}

void showHighScores()
{
    drawHighScoreList();
    pc::textcolor(pc::kWhite);
    drawExitHint();
    waitForEscape();
}

void enterHighScore(int16_t place)
{
    if (place < 0 || place >= kHighScoreRows) {
        return;
    }
    // The new row still shows what was there before; it is overwritten just below.
    drawHighScoreList();
    writeTodaysDate(highScores.dates[place]);
    highScores.scores[place] = world.score;
    highScores.levels[place] = world.level;
    std::memcpy(highScores.names[place], "   ", sizeof highScores.names[place]);

    try {
        pc::textcolor(pc::kRed);
        pc::textbackground(pc::kLightGrey);
        drawHighScoreRow(place);
        editNameField(place);
        editDateField(place);
        pc::textcolor(pc::kRed);
        pc::textbackground(pc::kCyan);
        drawHighScoreRow(place);
    } catch (const pc::ProgramExit&) {
        // Closing the program during the entry ends it as Enter would end both fields: the
        // row is saved as typed so far before the program ends.
        saveHighScores(place);
        throw;
    }

    pc::textcolor(pc::kWhite);
    pc::textbackground(pc::kRed);
    saveHighScores(place);
    drawExitHint();
    waitForEscape();
}

}  // namespace tangleroo
