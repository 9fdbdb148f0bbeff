// The high-score list on the disk: "tangl.dat" in the program's directory, 380 bytes laid out
// as high_score_layout.h gives, created with the default list when it is missing.
#pragma once

#include "scores/high_score_table.h"

namespace tangleroo {

constexpr const char* kHighScoreFileName = "tangl.dat";
// Beside it while a save is being written; renamed over it once whole.
constexpr const char* kHighScoreTempName = "tangl.new";

// Once at start: removes a "tangl.new" that a killed save left, then reads the list from
// the file, which is first created when there is none (anything but a regular file counts
// as none). A file that is there but cannot be read ends the program with status 1 and a
// message naming it and the reason, and is left as it was. A short file fills the start of
// the table; the rest stays zero.
void loadHighScores();
// The default list into the table and into a new file. When the file cannot be written the
// program ends with status 1 and a message on standard error.
void createHighScoreFile();
// The table into the file, whole. A save that fails leaves the file as it was and says why
// on standard error; the table stays the list for the rest of the run.
void saveHighScores();

// Every row "---", 0, level 1, "??/??/??".
void setDefaultHighScores(HighScoreTable& table);

}  // namespace tangleroo
