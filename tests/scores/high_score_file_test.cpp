#include "scores/high_score_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "scores/high_score_layout.h"
#include "scores/high_score_place.h"
#include "scores/high_score_screen.h"
#include "support/files.h"
#include "support/scratch_directory.h"
#include "world/world_state.h"

namespace tangleroo {
namespace {

namespace fs = std::filesystem;
using testing::CurrentScratchDirectory;
using testing::readFile;
using testing::writeFile;
using Names = std::vector<std::string>;

HighScoreTable variedTable()
{
    HighScoreTable table{};
    const char* const names[] = {"ZAK", "\xE1\xE2\xE3", "a b", "  Q"};
    for (int i = 0; i < kHighScoreRows; ++i) {
        std::memcpy(table.names[i], names[i % 4], 4);
        table.scores[i] = 4294967295u - static_cast<uint32_t>(i) * 100000u;
        table.levels[i] = static_cast<int16_t>(i % 2 == 0 ? 500 - i : -i);
        std::snprintf(table.dates[i], 9, "%2i/%2i/%2i", 1 + i % 12, 1 + i, 99 - i);
    }
    return table;
}

HighScoreTable defaultTable()
{
    HighScoreTable table{};
    setDefaultHighScores(table);
    return table;
}

std::string bytesOf(const HighScoreTable& table)
{
    const HighScoreBytes bytes = encodeHighScores(table);
    return {bytes.begin(), bytes.end()};
}

bool sameTable(const HighScoreTable& a, const HighScoreTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

HighScoreTable tableFrom(const std::string& file)
{
    HighScoreBytes bytes{};
    std::memcpy(bytes.data(), file.data(), std::min(file.size(), bytes.size()));
    return decodeHighScores(bytes);
}

// What the entry leaves in the row the game's score took: the score, the level and a name.
void enterRow(int16_t place, const char* name)
{
    ASSERT_LT(place, kHighScoreRows);
    std::memcpy(highScores.names[place], name, 4);
    highScores.scores[place] = world.score;
    highScores.levels[place] = 3;
    std::memcpy(highScores.dates[place], " 1/ 2/03", 9);
}

// Runs `body` in this forked child (a death test's) and ends the child with the status the
// program would have ended with: the one given to pc::exitProgram, else 0.
template <typename Body>
[[noreturn]] void exitLikeTheProgram(Body body)
{
    try {
        body();
    } catch (const pc::ProgramExit& exit) {
        std::_Exit(exit.status);
    }
    std::_Exit(0);
}

// Root may write anywhere; a test of an unwritable directory needs an ordinary user.
void dropRootPrivileges()
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::_Exit(99);
    }
}

class HighScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks after a death test look at the directory the child worked in, so the
        // child must be a fork of this process rather than a new run of the test.
        deathTestStyle_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "fast");
        highScores = {};
    }

    void TearDown() override { GTEST_FLAG_SET(death_test_style, deathTestStyle_); }

    CurrentScratchDirectory scratch;

private:
    std::string deathTestStyle_;
};

TEST_F(HighScoreFileTest, MissingFileIsCreatedWithTheDefaultList)
{
    loadHighScores();
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
    EXPECT_EQ(readFile("tangl.dat"), bytesOf(defaultTable()));
    EXPECT_TRUE(sameTable(highScores, defaultTable()));
}

TEST_F(HighScoreFileTest, SaveAndLoadGiveBackTheSameBytes)
{
    const HighScoreTable table = variedTable();
    writeFile("tangl.dat", bytesOf(table));
    loadHighScores();
    EXPECT_TRUE(sameTable(highScores, table));
    EXPECT_EQ(highScores.scores[0], 4294967295u);

    // With the list gone from the disk a save writes the table whole.
    fs::remove("tangl.dat");
    saveHighScores(0);
    const std::string saved = readFile("tangl.dat");
    ASSERT_EQ(saved.size(), 380u);
    EXPECT_EQ(saved, bytesOf(table));
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});

    highScores = {};
    loadHighScores();
    EXPECT_TRUE(sameTable(highScores, table));
}

TEST_F(HighScoreFileTest, ShortFileFillsTheStartAndLongFileIsCut)
{
    const HighScoreTable full = variedTable();
    const std::string image = bytesOf(full);

    writeFile("tangl.dat", image.substr(0, 83));
    loadHighScores();
    EXPECT_STREQ(highScores.names[19], full.names[19]);
    EXPECT_EQ(highScores.scores[0], full.scores[0] & 0xFFFFFFu);
    EXPECT_EQ(highScores.scores[1], 0u);
    EXPECT_EQ(highScores.levels[0], 0);
    EXPECT_STREQ(highScores.dates[0], "");
    // Loading never writes the file.
    EXPECT_EQ(readFile("tangl.dat"), image.substr(0, 83));

    highScores = {};
    writeFile("tangl.dat", image.substr(0, 204));
    loadHighScores();
    EXPECT_EQ(highScores.levels[19], full.levels[19]);
    EXPECT_STREQ(highScores.dates[0], std::string(full.dates[0], 4).c_str());
    EXPECT_STREQ(highScores.dates[1], "");

    highScores = {};
    writeFile("tangl.dat", "");
    loadHighScores();
    EXPECT_TRUE(sameTable(highScores, HighScoreTable{}));

    highScores = {};
    writeFile("tangl.dat", image + std::string(500, 'x'));
    loadHighScores();
    EXPECT_TRUE(sameTable(highScores, full));
}

TEST_F(HighScoreFileTest, FileWithoutTerminatorsLoadsFixedLengthTexts)
{
    const std::string image(380, 'A');
    writeFile("tangl.dat", image);
    loadHighScores();
    for (int i = 0; i < kHighScoreRows; ++i) {
        EXPECT_STREQ(highScores.names[i], "AAA");
        EXPECT_STREQ(highScores.dates[i], "AAAAAAAA");
    }
    // Moving rows down copies each text within its field.
    world.score = 0x41414142u;
    EXPECT_EQ(findHighScorePlace(), 0);
    EXPECT_STREQ(highScores.names[19], "AAA");
    EXPECT_STREQ(highScores.dates[19], "AAAAAAAA");

    // Row 0 still holds the old row, which does not enter the list on the disk.
    saveHighScores(0);
    std::string repaired = image;
    for (int i = 0; i < kHighScoreRows; ++i) {
        repaired[4 * i + 3] = '\0';
        repaired[200 + 9 * i + 8] = '\0';
    }
    EXPECT_EQ(readFile("tangl.dat"), repaired);
}

TEST_F(HighScoreFileTest, UnwritableDirectoryEndsWithTheMessageAndStatus1)
{
    fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(exitLikeTheProgram([] {
                    dropRootPrivileges();
                    loadHighScores();
                }),
                ::testing::ExitedWithCode(1),
                "^Error: Unable to create data file \"tangl\\.dat\"\\.\n/.*/tangl\\.new: Permission denied\\.\n$");
    EXPECT_EQ(scratch.entries(), Names{});
}

TEST_F(HighScoreFileTest, SaveFailingHalfwayLeavesTheOldFileWhole)
{
    writeFile("tangl.dat", bytesOf(defaultTable()));
    loadHighScores();
    const std::string before = readFile("tangl.dat");

    EXPECT_EXIT(exitLikeTheProgram([] {
                    // The disk fills after 100 bytes of the new file.
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{100, 100};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    world.score = 500;
                    enterRow(findHighScorePlace(), "NEW");
                    saveHighScores(0);
                }),
                ::testing::ExitedWithCode(0), "Unable to save data file \"tangl\\.dat\": File too large");
    EXPECT_EQ(readFile("tangl.dat"), before);
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
}

TEST_F(HighScoreFileTest, SaveWritesThroughALinkToAFileAndKeepsItsMode)
{
    testing::ScratchDirectory elsewhere;
    const fs::path outside = elsewhere.path() / "scores";
    writeFile(outside, bytesOf(defaultTable()));
    fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(outside, "tangl.dat");
    // A leftover link is removed, never written through.
    const fs::path kept = elsewhere.path() / "kept";
    writeFile(kept, "keep");
    fs::create_symlink(kept, "tangl.new");
    loadHighScores();
    // What a killed save beside the link's target left.
    writeFile(elsewhere.path() / "tangl.new", "half a save");

    world.score = 700;
    enterRow(findHighScorePlace(), "LNK");
    saveHighScores(0);
    EXPECT_TRUE(fs::is_symlink("tangl.dat"));
    EXPECT_EQ(readFile(outside), bytesOf(highScores));
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(kept), "keep");
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
    EXPECT_EQ(elsewhere.entries(), (Names{"kept", "scores"}));
}

TEST_F(HighScoreFileTest, NewFileTakesTheUmaskAndAnOldOneKeepsItsMode)
{
    const mode_t umask = ::umask(027);
    loadHighScores();
    ::umask(umask);
    EXPECT_EQ(fs::status("tangl.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_all}) {
        fs::permissions("tangl.dat", mode);
        world.score += 100;
        enterRow(findHighScorePlace(), "MOD");
        saveHighScores(0);
        EXPECT_EQ(readFile("tangl.dat"), bytesOf(highScores));
        EXPECT_EQ(fs::status("tangl.dat").permissions() & fs::perms::all, mode);
    }
}

TEST_F(HighScoreFileTest, ReadOnlyListIsNotWrittenAndTheSaveSaysWhy)
{
    // Decided by the mode alone, so that it holds for root too, whom no mode stops.
    writeFile("tangl.dat", bytesOf(defaultTable()));
    loadHighScores();
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::owner_read}) {
        fs::permissions("tangl.dat", mode);
        world.score = 900;
        const int16_t place = findHighScorePlace();
        enterRow(place, "R-O");
        ::testing::internal::CaptureStderr();
        saveHighScores(place);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error: Unable to save data file \"tangl.dat\": it is read-only; make it writable to keep new "
                  "scores. The list is kept until the program ends.\n");
        EXPECT_EQ(readFile("tangl.dat"), bytesOf(defaultTable()));
        EXPECT_EQ(fs::status("tangl.dat").permissions() & fs::perms::all, mode);
    }
    // Made writable again, the next save keeps the rows the refused ones did not.
    fs::permissions("tangl.dat", fs::perms::owner_read | fs::perms::owner_write);
    world.score = 10;
    const int16_t place = findHighScorePlace();
    enterRow(place, "LAS");
    saveHighScores(place);
    EXPECT_EQ(readFile("tangl.dat"), bytesOf(highScores));
    EXPECT_STREQ(highScores.names[0], "R-O");
    EXPECT_STREQ(highScores.names[1], "R-O");
}

TEST_F(HighScoreFileTest, ASavePlacesItsRowIntoTheListAsAnotherProgramLeftIt)
{
    // This program loaded the list; another one then saved rows of its own, which this
    // program's save must keep, each row where the game's rule puts it. The list in memory
    // stays this program's own.
    struct Case {
        const char* name;
        std::vector<uint32_t> others;  // scores the other program entered, in turn
        uint32_t ours;
        std::vector<std::string> after;  // the names on the disk, best first, "---" from there
    };
    const Case cases[] = {
        {"theirs above", {800}, 500, {"OTH", "OUR"}},
        {"theirs below", {300}, 500, {"OUR", "OTH"}},
        {"equal: the later save goes below", {500}, 500, {"OTH", "OUR"}},
        {"several of theirs round ours", {900, 100, 600}, 500, {"OTH", "OTH", "OUR", "OTH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("tangl.dat");
        highScores = {};
        loadHighScores();
        const HighScoreTable atStart = highScores;

        HighScoreTable theirs = atStart;
        for (const uint32_t score : c.others) {
            const int16_t at = makeRoomForScore(theirs, score);
            std::memcpy(theirs.names[at], "OTH", 4);
            theirs.scores[at] = score;
        }
        writeFile("tangl.dat", bytesOf(theirs));

        world.score = c.ours;
        enterRow(findHighScorePlace(), "OUR");
        const HighScoreTable ours = highScores;
        saveHighScores(
            static_cast<int16_t>(std::find(ours.scores, ours.scores + kHighScoreRows, c.ours) - ours.scores));
        const HighScoreTable onDisk = tableFrom(readFile("tangl.dat"));
        for (int row = 0; row < kHighScoreRows; ++row) {
            const std::string expected = row < static_cast<int>(c.after.size()) ? c.after[row] : "---";
            EXPECT_EQ(onDisk.names[row], expected) << "row " << row;
        }
        EXPECT_TRUE(sameTable(highScores, ours));
    }
}
}  // namespace
}  // namespace tangleroo
