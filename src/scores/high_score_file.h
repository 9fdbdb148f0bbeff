// The high-score list on the disk: "tangl.dat" in the program's directory, 380 bytes laid out
// as high_score_layout.h gives, created with the default list when it is missing.
//
// Several programs may keep one list (two windows, a window and a page of the same
// directory): each reads it at start and keeps its own list in memory from then on, as the
// game does, and each save takes the list's lock (pc::lockFile), reads the list on the disk
// again, places its new rows there by the game's rule and writes that list back, so that no
// program loses another's rows.
#pragma once

#include <cstdint>

#include "scores/high_score_table.h"

namespace tangleroo {

constexpr const char* kHighScoreFileName = "tangl.dat";
// Beside it while a save is being written; renamed over it once whole.
constexpr const char* kHighScoreTempName = "tangl.new";

// Once at start, under the lock: removes a "tangl.new" that a killed save left, then reads
// the list from the file, which is first created when there is none (anything but a regular
// file counts as none). A file that is there but cannot be read ends the program with status
// 1 and a message naming it and the reason, and is left as it was. A short file fills the
// start of the table; the rest stays zero.
void loadHighScores();
// The default list into the table and into a new file. When the file cannot be written the
// program ends with status 1 and the game's message, then the place and the reason, on
// standard error.
void createHighScoreFile();
// Saves the row just entered at `newRow` of the table: under the lock, the list on the disk
// as it is now gets that row (and any earlier ones of this run that a failed save did not
// keep) placed by the game's rule, and is written back whole; a list that is gone from the
// disk is written as this program's table. The table in memory stays as the game made it.
// A file whose mode lets no one write it is not written. A save that fails leaves the file
// as it was and says why on standard error; its rows go with the next save.
void saveHighScores(int16_t newRow);

// Every row "---", 0, level 1, "??/??/??".
void setDefaultHighScores(HighScoreTable& table);

}  // namespace tangleroo
