#include "scores/high_score_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "scores/high_score_layout.h"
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
    loadHighScores();
    const HighScoreTable table = variedTable();
    highScores = table;
    saveHighScores();
    const std::string saved = readFile("tangl.dat");
    ASSERT_EQ(saved.size(), 380u);
    EXPECT_EQ(saved, bytesOf(table));
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});

    highScores = {};
    loadHighScores();
    EXPECT_TRUE(sameTable(highScores, table));
    EXPECT_EQ(highScores.scores[0], 4294967295u);
    saveHighScores();
    EXPECT_EQ(readFile("tangl.dat"), saved);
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

    saveHighScores();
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
                ::testing::ExitedWithCode(1), "^Error: Unable to create data file \"tangl\\.dat\"\\.$");
    EXPECT_EQ(scratch.entries(), Names{});
}

TEST_F(HighScoreFileTest, SaveFailingHalfwayLeavesTheOldFileWhole)
{
    highScores = variedTable();
    saveHighScores();
    const std::string before = readFile("tangl.dat");

    EXPECT_EXIT(exitLikeTheProgram([] {
                    // The disk fills after 100 bytes of the new file.
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{100, 100};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    highScores = defaultTable();
                    saveHighScores();
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile("tangl.dat"), before);
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
}

TEST_F(HighScoreFileTest, SaveReplacesLinksAndLeftoversInsteadOfWritingThrough)
{
    testing::ScratchDirectory elsewhere;
    const fs::path outside = elsewhere.path() / "outside";
    writeFile(outside, "keep");
    fs::create_symlink(outside, "tangl.dat");
    fs::create_symlink(outside, "tangl.new");

    highScores = variedTable();
    saveHighScores();
    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("tangl.dat")));
    EXPECT_EQ(readFile("tangl.dat"), bytesOf(variedTable()));

    writeFile("tangl.new", "half a save");
    saveHighScores();
    EXPECT_EQ(scratch.entries(), Names{"tangl.dat"});
}

TEST_F(HighScoreFileTest, DanglingLinkIsReplacedByANewFileHere)
{
    testing::ScratchDirectory elsewhere;
    const fs::path outside = elsewhere.path() / "missing";
    fs::create_symlink(outside, "tangl.dat");

    loadHighScores();
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("tangl.dat")));
    EXPECT_EQ(readFile("tangl.dat"), bytesOf(defaultTable()));
}

}  // namespace
}  // namespace tangleroo
