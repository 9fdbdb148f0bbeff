#include "scores/high_score_file.h"

#include <cstdio>
#include <cstring>

#include "pc/dos.h"
#include "scores/high_score_layout.h"
#include "scores/high_score_table.h"
#include "scores/whole_file_save.h"

namespace tangleroo {

namespace {

constexpr char kDefaultName[] = "---";
constexpr uint32_t kDefaultScore = 0;
constexpr int16_t kDefaultLevel = 1;
// Escaped so that no compiler takes "??/" for a trigraph.
constexpr char kDefaultDate[] = "?\?/?\?/?\?";
static_assert(sizeof kDefaultName == sizeof HighScoreTable{}.names[0]);
static_assert(sizeof kDefaultDate == sizeof HighScoreTable{}.dates[0]);

bool writeHighScoreFile()
{
    const HighScoreBytes bytes = encodeHighScores(highScores);
    return saveFileWhole(kHighScoreFileName, kHighScoreTempName, bytes.data(), bytes.size());
}

}  // namespace

void setDefaultHighScores(HighScoreTable& table)
{
    for (int i = 0; i < kHighScoreRows; ++i) {
        std::memcpy(table.names[i], kDefaultName, sizeof kDefaultName);
        table.scores[i] = kDefaultScore;
        table.levels[i] = kDefaultLevel;
        std::memcpy(table.dates[i], kDefaultDate, sizeof kDefaultDate);
    }
}

void loadHighScores()
{
    std::FILE* file = pc::openFile(kHighScoreFileName, "rb");
    if (file == nullptr) {
        createHighScoreFile();
        file = pc::openFile(kHighScoreFileName, "rb");
        if (file == nullptr) {
            // Created but gone again: the defaults just set stay the list.
            return;
        }
    }
    HighScoreBytes bytes{};
    std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    highScores = decodeHighScores(bytes);
}

void createHighScoreFile()
{
    setDefaultHighScores(highScores);
    if (!writeHighScoreFile()) {
        pc::writeStderr("Error: Unable to create data file \"tangl.dat\".");
        pc::exitProgram(1);
    }
}

void saveHighScores()
{
    // A failed save is not reported: the old file stays whole and the list in memory valid.
    writeHighScoreFile();
}

}  // namespace tangleroo
