#include "scores/high_score_file.h"

#include <cerrno>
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

int writeHighScoreFile()
{
    const HighScoreBytes bytes = encodeHighScores(highScores);
    return saveFileWhole(kHighScoreFileName, kHighScoreTempName, bytes.data(), bytes.size());
}

// The list on the disk is the player's: a file that is there but cannot be read ends the
// program rather than being taken for a missing one and overwritten with the defaults.
[[noreturn]] void failUnreadable(int error)
{
    char message[160];
    std::snprintf(message, sizeof message, "Error: Unable to read data file \"%s\": %s.\n", kHighScoreFileName,
                  std::strerror(error));
    pc::writeStderr(message);
    pc::exitProgram(1);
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
    // No save is under way at start, so this can only be what a killed one left.
    pc::removeFile(kHighScoreTempName);
    std::FILE* file = pc::openFileForReading(kHighScoreFileName);
    if (file == nullptr) {
        if (errno != ENOENT) failUnreadable(errno);
        createHighScoreFile();
        file = pc::openFileForReading(kHighScoreFileName);
        if (file == nullptr) {
            // Created but gone again: the defaults just set stay the list.
            return;
        }
    }
    HighScoreBytes bytes{};
    std::fread(bytes.data(), 1, bytes.size(), file);
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) failUnreadable(error);
    highScores = decodeHighScores(bytes);
}

void createHighScoreFile()
{
    setDefaultHighScores(highScores);
    if (writeHighScoreFile() != 0) {
        pc::writeStderr("Error: Unable to create data file \"tangl.dat\".");
        pc::exitProgram(1);
    }
}

void saveHighScores()
{
    const int error = writeHighScoreFile();
    if (error != 0) {
        // The old file stays whole and the list in memory stays the list for the rest of
        // the run; the player is told, for the new entry will not outlive it.
        char message[200];
        std::snprintf(message, sizeof message,
                      "Error: Unable to save data file \"%s\": %s. The list is kept until the program ends.\n",
                      kHighScoreFileName, std::strerror(error));
        pc::writeStderr(message);
    }
}

}  // namespace tangleroo
