#include "scores/high_score_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/dos.h"
#include "scores/high_score_layout.h"
#include "scores/high_score_place.h"
#include "scores/high_score_table.h"

namespace tangleroo {

namespace {

constexpr char kDefaultName[] = "---";
constexpr uint32_t kDefaultScore = 0;
constexpr int16_t kDefaultLevel = 1;
// Escaped so that no compiler takes "??/" for a trigraph.
constexpr char kDefaultDate[] = "?\?/?\?/?\?";
static_assert(sizeof kDefaultName == sizeof HighScoreTable{}.names[0]);
static_assert(sizeof kDefaultDate == sizeof HighScoreTable{}.dates[0]);

pc::FileSaveFailure writeHighScoreFile(const HighScoreTable& table)
{
    const HighScoreBytes bytes = encodeHighScores(table);
    return pc::saveFileWhole(kHighScoreFileName, kHighScoreTempName, bytes.data(), bytes.size());
}

// A file system that keeps no locks (some network ones) is saved to unlocked, as a program
// alone on the list saves; only another program that holds the list for long stops a save.
bool lockStopsTheSave(int error) { return error == EWOULDBLOCK; }

// The list on the disk into `table`: 0, or the errno value of the failure (ENOENT when there
// is none, or it is no regular file).
int readHighScoreFile(HighScoreTable& table)
{
    std::FILE* file = pc::openFileForReading(kHighScoreFileName);
    // A place whose directory is not there, or is a file, holds no list either.
    if (file == nullptr) return errno == ENOTDIR ? ENOENT : errno;
    HighScoreBytes bytes{};
    std::fread(bytes.data(), 1, bytes.size(), file);
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error == 0) table = decodeHighScores(bytes);
    return error;
}

// The list on the disk is the player's: a file that is there but cannot be read ends the
// program rather than being taken for a missing one and overwritten with the defaults.
[[noreturn]] void failUnreadable(int error)
{
    pc::unlockFile();
    char message[160];
    std::snprintf(message, sizeof message, "Error: Unable to read data file \"%s\": %s.\n", kHighScoreFileName,
                  std::strerror(error));
    pc::writeStderr(message);
    pc::exitProgram(1);
}

void tellSaveFailed(const std::string& reason)
{
    // The old file stays whole and the list in memory stays the list for the rest of the
    // run; the player is told, for the new entry will not outlive it unless a later save
    // keeps it.
    const std::string message = std::string("Error: Unable to save data file \"") + kHighScoreFileName +
                                "\": " + reason + ". The list is kept until the program ends.\n";
    pc::writeStderr(message.c_str());
}

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

// The failure of a save, in words; empty when it did not fail.
std::string saveFailure(int lockError, int readError, bool readOnly, const pc::FileSaveFailure& write, int keepError)
{
    if (lockStopsTheSave(lockError)) return "another program kept it locked for too long";
    if (readError != 0) return std::string("cannot read it again: ") + std::strerror(readError);
    if (readOnly) return "it is read-only; make it writable to keep new scores";
    if (write.error == EEXIST && write.atTemporary) {
        return quoted(kHighScoreTempName) + " beside it is in the way (" + std::strerror(write.error) +
               "); remove it, and the next save keeps this entry too";
    }
    if (write.error != 0) return std::strerror(write.error);
    if (keepError != 0) return std::strerror(keepError);
    return {};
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
    const int lockError = pc::lockFile(kHighScoreFileName);
    // Any save of another program's holds the lock while its file is there, so one there
    // now is what a killed save left.
    if (lockError == 0) pc::removeFile(kHighScoreTempName);
    int error = readHighScoreFile(highScores);
    if (error == ENOENT) {
        createHighScoreFile();
        // Created but gone again: the defaults just set stay the list.
        if (error = readHighScoreFile(highScores); error == ENOENT) error = 0;
    }
    if (error != 0) failUnreadable(error);
    pc::unlockFile();
}

void createHighScoreFile()
{
    setDefaultHighScores(highScores);
    const pc::FileSaveFailure failure = writeHighScoreFile(highScores);
    if (failure.error != 0) {
        pc::unlockFile();
        const bool inTheWay = failure.atTemporary && failure.error == EEXIST;
        const std::string place = pc::filePlace(failure.atTemporary ? kHighScoreTempName : kHighScoreFileName);
        const std::string message = "Error: Unable to create data file \"tangl.dat\".\n" + place + ": " +
                                    std::strerror(failure.error) + (inTheWay ? "; remove it and start again" : "") +
                                    ".\n";
        pc::writeStderr(message.c_str());
        pc::exitProgram(1);
    }
}

void saveHighScores(int16_t newRow)
{
    if (newRow < 0 || newRow >= kHighScoreRows) return;
    const int16_t place = makeRoomForScore(unsavedHighScores, highScores.scores[newRow]);
    if (place < kHighScoreRows) copyHighScoreRow(highScores, newRow, unsavedHighScores, place);

    const int lockError = pc::lockFile(kHighScoreFileName);
    HighScoreTable list{};
    int readError = 0;
    bool readOnly = false;
    pc::FileSaveFailure write;
    if (!lockStopsTheSave(lockError)) {
        readError = readHighScoreFile(list);
        if (readError == 0) {
            for (int16_t row = 0; row < kHighScoreRows && unsavedHighScores.scores[row] > 0; ++row) {
                const int16_t at = makeRoomForScore(list, unsavedHighScores.scores[row]);
                if (at < kHighScoreRows) copyHighScoreRow(unsavedHighScores, row, list, at);
            }
        } else if (readError == ENOENT) {
            readError = 0;
            list = highScores;
        }
        readOnly = readError == 0 && pc::fileIsReadOnly(kHighScoreFileName);
        if (readError == 0 && !readOnly) write = writeHighScoreFile(list);
    }
    const int keepError = lockError == 0 ? pc::unlockFile() : 0;
    const std::string failure = saveFailure(lockError, readError, readOnly, write, keepError);
    if (failure.empty()) {
        unsavedHighScores = {};
    } else {
        tellSaveFailed(failure);
    }
}

}  // namespace tangleroo
