// The high-score list end to end: the menu's list view, and the end of a game placing,
// naming and saving a new entry, with "tangl.dat" fixtures seeded around the game's score.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pc/font.h"
#include "scores/high_score_file.h"
#include "scores/high_score_layout.h"
#include "support/scenario.h"

namespace tangleroo {
namespace {

using testing::fixture;
using testing::runScenario;
using testing::ScenarioOptions;
using testing::ScenarioRun;
using testing::Screenshot;
using Rgb = std::array<uint8_t, 3>;

// The picture that the build draws; the program will not start without it.
std::filesystem::path titlePicture() { return TANGLEROO_TITLE_PICTURE; }

// 5 November 2031, noon: a date with one two-digit and one one-digit number.
const std::vector<std::string> kArgs = {"--epoch", "1951646400"};
// Month, day and year are two characters wide with a blank in front of a single digit, so the text
// fills the eight places of a date field exactly.
constexpr char kToday[] = "11/ 5/31";

std::string readText(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    // The character is held as an int so that a 0xFF byte, read as 255, stays distinct from the
    // negative EOF. The title picture is read through here too, not just scripts.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return text;
}

std::string fileOf(const HighScoreTable& table)
{
    const HighScoreBytes bytes = encodeHighScores(table);
    return {bytes.begin(), bytes.end()};
}

// Copies no more than the table's size, so a longer file is cut and a shorter one leaves zero
// bytes at the end.
HighScoreTable tableOf(const std::string& file)
{
    HighScoreBytes bytes{};
    std::memcpy(bytes.data(), file.data(), std::min(file.size(), bytes.size()));
    return decodeHighScores(bytes);
}

// N is taken from the array itself: 4 for a name, 9 for a date. The text must fill the field up to
// its terminator, so it needs three or eight characters, and copying N bytes brings the terminator
// along. A wrong length is a fatal failure that leaves only this helper, with the field unchanged.
template <std::size_t N>
void setText(char (&field)[N], const std::string& text)
{
    ASSERT_EQ(text.size(), N - 1);
    std::memcpy(field, text.c_str(), N);
}

// Rows named "R01".."R20" with the given scores, levels 10 + i and a date of their own.
HighScoreTable namedRows(const std::array<uint32_t, kHighScoreRows>& scores)
{
    HighScoreTable table{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        // The added zero keeps names at the three characters setText demands: i = 8 gives "R09"
        // and i = 9 gives "R10".
        setText(table.names[i], std::string(i < 9 ? "R0" : "R") + std::to_string(i + 1));
        table.scores[i] = scores[i];
        table.levels[i] = static_cast<int16_t>(10 + i);
        char date[32];
        // The month starts again after twelve while day and year go on, so no two rows share a
        // date: i = 0 gives " 1/ 1/80", i = 12 gives " 1/13/92" and i = 19 gives " 8/20/99".
        std::snprintf(date, sizeof date, "%2i/%2i/%2i", 1 + i % 12, 1 + i, 80 + i);
        setText(table.dates[i], date);
    }
    return table;
}

std::array<uint32_t, kHighScoreRows> allScores(uint32_t score)
{
    std::array<uint32_t, kHighScoreRows> scores{};
    scores.fill(score);
    return scores;
}

// Starts the program with the table as its tangl.dat. kArgs fixes the clock, so a row entered
// during the script carries kToday unless the script types another date.
ScenarioRun runWithScores(const std::string& script, const HighScoreTable& table)
{
    return runScenario(script, {.files = {titlePicture()}, .contents = {{"tangl.dat", fileOf(table)}}, .args = kArgs});
}

// Rows are counted from 1 as on the screen, while the dump's array starts at 0. A row past the end
// makes at() throw.
std::string screenRow(const nlohmann::json& dump, int row) { return dump["text"].at(row - 1).get<std::string>(); }

// How a list row reads on the screen, padded to the 40 columns.
std::string listLine(const HighScoreTable& table, int row)
{
    // The fields add up to 39 characters, and resize adds the blank in the last column. The name
    // starts in column 5, the score is right-aligned in columns 13 to 22, the level in 25 to 27,
    // and the date starts in column 32; the cell checks further down rely on these places. The row
    // counts from 0 here, so row 0 is printed as number 1.
    char line[64];
    std::snprintf(line, sizeof line, "%2i. %3s     %10lu  %3i    %8s", row + 1, table.names[row],
                  static_cast<unsigned long>(table.scores[row]), table.levels[row], table.dates[row]);
    std::string text = line;
    text.resize(40, ' ');
    return text;
}

void expectRow(const HighScoreTable& table, int row, const char* name, uint32_t score, int16_t level, const char* date)
{
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_STREQ(table.names[row], name);
    EXPECT_EQ(table.scores[row], score);
    EXPECT_EQ(table.levels[row], level);
    EXPECT_STREQ(table.dates[row], date);
}

// Takes two row numbers because an insertion shifts rows: what stood in row 6 before is expected
// in row 7 after.
void expectSameRow(const HighScoreTable& actual, int row, const HighScoreTable& expected, int expectedRow)
{
    expectRow(actual, row, expected.names[expectedRow], expected.scores[expectedRow], expected.levels[expectedRow],
              expected.dates[expectedRow]);
}

// The colours of a text cell, 40 x 25 cells over the picture.
std::set<Rgb> cellColours(const Screenshot& shot, int column, int row)
{
    // Column and row count from 1, and the cell size follows from the picture. A 320 by 200
    // picture gives cells of 8 by 8 pixels, so column 2 of row 4 covers x 8 to 15 and y 24 to 31.
    // A blank cell yields its background alone, a cell with a character the text colour as well.
    const int width = shot.width / 40;
    const int height = shot.height / 25;
    std::set<Rgb> colours;
    for (int y = (row - 1) * height; y < row * height; ++y) {
        for (int x = (column - 1) * width; x < column * width; ++x) {
            colours.insert(shot.rgb(x, y));
        }
    }
    return colours;
}

// Text that DOS printed in the graphics mode, read back from its cells: set font bits are
// index 7 there, clear ones index 0.
std::string printedText(const Screenshot& shot, int column, int row, int count)
{
    std::string text;
    for (int cell = column; cell < column + count; ++cell) {
        pc::Glyph seen{};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (shot.at((cell - 1) * 8 + x, (row - 1) * 8 + y) == 7) {
                    // The leftmost pixel is the highest bit of the glyph row: x = 0 sets 0x80 and
                    // x = 7 sets 0x01. Pixels of any other index count as clear.
                    seen[y] |= static_cast<uint8_t>(0x80 >> x);
                }
            }
        }
        // Stays when no glyph of codes 32 to 126 equals the cell, so a '?' in the result means
        // either that character or an unknown shape. The whole glyph must match; one stray pixel
        // of index 7 is enough to miss.
        char character = '?';
        for (int code = 32; code < 127; ++code) {
            if (pc::fontGlyph(static_cast<uint8_t>(code)) == seen) {
                character = static_cast<char>(code);
                break;
            }
        }
        text.push_back(character);
    }
    return text;
}

// Colours of the standard 16-colour PC palette in red, green, blue order. They are compared
// exactly, with no tolerance.
constexpr Rgb kBlue = {0, 0, 170};
constexpr Rgb kCyan = {0, 170, 170};
constexpr Rgb kRed = {170, 0, 0};
constexpr Rgb kMagenta = {170, 0, 170};
constexpr Rgb kBrown = {170, 85, 0};
constexpr Rgb kLightGrey = {170, 170, 170};
constexpr Rgb kWhite = {255, 255, 255};

// The game of short_game.script, played once: its score and level decide the fixtures.
class HighScoreGameTest : public ::testing::Test {
protected:
    // Plays the game once for the whole suite, with no tangl.dat supplied. The tests replay the
    // same script and count on the same score and level, so their tables can be built around
    // score_. The script itself dumps over.json; after.json comes from the line appended here and
    // shows whether the list came up.
    static void SetUpTestSuite()
    {
        gameScript_ = readText(fixture("scores/short_game.script"));
        const ScenarioRun run =
            runScenario(gameScript_ + "dump after.json\n", {.files = {titlePicture()}, .contents = {}, .args = kArgs});
        const nlohmann::json over = run.dump("over.json");
        score_ = over["game"]["score"].get<uint32_t>();
        level_ = over["game"]["level"].get<int16_t>();
        // With no file the list is the default one, which any score above 0 enters.
        listShown_ = run.dump("after.json")["videoMode"] == 1;
    }

    // A fatal failure here keeps the test body from running. A score of 2 or more keeps score_ - 1
    // above zero; with 0 the unsigned subtraction would wrap to 4294967295, which no game could
    // beat. The statics start at 0 and false, so a suite setup that did not get through is caught
    // here as well.
    void SetUp() override
    {
        ASSERT_GE(score_, 2u) << "the short game must score for these tests to mean anything";
        ASSERT_TRUE(listShown_);
    }

    // The before part runs ahead of the game, for changes to the options. The tail takes over
    // where the game script stops, which is the name entry if the score made the list.
    static ScenarioRun playWithScores(const HighScoreTable& table, const std::string& tail,
                                      const std::string& before = {})
    {
        return runWithScores(before + gameScript_ + tail, table);
    }

    // Static because googletest builds a new fixture object for each test, while SetUpTestSuite
    // runs ahead of them without an object.
    static std::string gameScript_;
    static uint32_t score_;
    static int16_t level_;
    static bool listShown_;
};

std::string HighScoreGameTest::gameScript_;
uint32_t HighScoreGameTest::score_ = 0;
int16_t HighScoreGameTest::level_ = 0;
bool HighScoreGameTest::listShown_ = false;

TEST(HighScoreList, MenuChoiceShowsTheListUntilEscape)
{
    std::array<uint32_t, kHighScoreRows> scores{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        // Dividing by 1 plus the fifth power of i gives falling scores of very different widths:
        // 4294967295, 2147483647, 130150524 and so on down to 1734 in the last row. That tries the
        // right alignment from ten digits to four.
        scores[i] = 4294967295u / static_cast<uint32_t>(1 + i * i * i * i * i);
    }
    const HighScoreTable table = namedRows(scores);
    const ScenarioRun run = runWithScores(readText(fixture("scores/view_list.script")), table);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    const nlohmann::json list = run.dump("list.json");
    // Mode 1 is the 40-column colour text mode and 0x13 the 320 by 200 graphics mode with 256
    // colours, so the mode number tells the list from the menu.
    EXPECT_EQ(list["videoMode"], 1);
    EXPECT_EQ(screenRow(list, 1), "        H I G H   S C O R E S           ");
    EXPECT_EQ(screenRow(list, 2), std::string(40, ' '));
    EXPECT_EQ(screenRow(list, 3), "    Player  Score       Level  Date     ");
    // Spelled out by hand, so that listLine, which the loop below relies on, is itself held
    // against a fixed text.
    EXPECT_EQ(screenRow(list, 4), " 1. R01     4294967295   10     1/ 1/80 ");
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_EQ(screenRow(list, row + 4), listLine(table, row));
    }
    EXPECT_EQ(screenRow(list, 24), std::string(40, ' '));
    EXPECT_EQ(screenRow(list, 25), "    ESC=exit                            ");
    const nlohmann::json& dumped = list["game"]["highScores"];
    EXPECT_EQ(dumped["names"][19], "R20");
    EXPECT_EQ(dumped["scores"][0], 4294967295u);
    EXPECT_EQ(dumped["levels"][19], 29);
    EXPECT_EQ(dumped["dates"][0], " 1/ 1/80");

    const Screenshot shot = run.screenshot("list.png");
    // Blank cells show where the painted fields end. Column 4 lies between the rank and the name
    // and stays brown, whereas column 13 of screen row 23 is cyan: the last score, 1734, fills
    // columns 19 to 22, and the blanks of its alignment belong to the field. Column 13 of row 25
    // is the first cell after "ESC=exit".
    EXPECT_EQ(cellColours(shot, 1, 1), (std::set<Rgb>{kMagenta}));
    EXPECT_EQ(cellColours(shot, 9, 1), (std::set<Rgb>{kWhite, kMagenta}));
    EXPECT_EQ(cellColours(shot, 40, 1), (std::set<Rgb>{kMagenta}));
    EXPECT_EQ(cellColours(shot, 1, 2), (std::set<Rgb>{kBrown}));
    EXPECT_EQ(cellColours(shot, 5, 3), (std::set<Rgb>{kBlue, kLightGrey}));
    EXPECT_EQ(cellColours(shot, 11, 3), (std::set<Rgb>{kBrown}));
    EXPECT_EQ(cellColours(shot, 2, 4), (std::set<Rgb>{kBlue, kCyan}));
    EXPECT_EQ(cellColours(shot, 4, 4), (std::set<Rgb>{kBrown}));
    EXPECT_EQ(cellColours(shot, 13, 23), (std::set<Rgb>{kCyan}));
    EXPECT_EQ(cellColours(shot, 40, 23), (std::set<Rgb>{kBrown}));
    EXPECT_EQ(cellColours(shot, 5, 25), (std::set<Rgb>{kWhite, kCyan}));
    EXPECT_EQ(cellColours(shot, 13, 25), (std::set<Rgb>{kBrown}));

    // A later dump must still show the same text, and looking at the list must leave the bytes of
    // the file as they were.
    EXPECT_EQ(run.dump("still.json")["text"], list["text"]);
    EXPECT_EQ(run.dump("still.json")["videoMode"], 1);
    EXPECT_EQ(run.dump("menu.json")["videoMode"], 0x13);
    EXPECT_EQ(run.file("tangl.dat"), fileOf(table));
}

TEST(HighScoreList, BestScoreIsOnTheStatusLineOfEveryGame)
{
    // The lower rows hold 7, so a status line that took its value from one of them would be
    // noticed.
    std::array<uint32_t, kHighScoreRows> scores = allScores(7);
    scores[0] = 4294967295u;
    const ScenarioRun run = runWithScores(
        "wait 1000\nclick 120 188\nwait 1000\n"
        "screenshot game.png\nkey esc\nwait 300\nkey space\n"
        "wait 300\nclick 120 188\nwait 1000\n"
        "screenshot again.png\n",
        namedRows(scores));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    // Fourteen cells from column 20 hold "HI:", ten digits and one blank, so the widest score is
    // checked together with the cell behind it.
    EXPECT_EQ(printedText(run.screenshot("game.png"), 20, 1, 14), "HI:4294967295 ");
    EXPECT_EQ(printedText(run.screenshot("again.png"), 20, 1, 14), "HI:4294967295 ");
}

TEST_F(HighScoreGameTest, EqualScoresPlaceTheNewOneBelow)
{
    // With a game score of 100 the first six rows hold 105 down to 100 and the rest 99. The new
    // 100 must go under the equal one at index 5, so it lands at index 6, which is screen row 10.
    std::array<uint32_t, kHighScoreRows> scores = allScores(score_ - 1);
    for (int i = 0; i <= 5; ++i) {
        scores[i] = score_ + 5 - static_cast<uint32_t>(i);
    }
    const HighScoreTable before = namedRows(scores);
    // The two pictures of the name field are half a blink period (457 ms) apart.
    const ScenarioRun run = playWithScores(before,
                                           "type AB\nwait 100\nscreenshot blink1.png\n"
                                           "wait 229\nscreenshot blink2.png\n"
                                           "type C\nkey enter\nkey enter\nwait 200\n"
                                           "screenshot saved.png\ndump saved.json\n"
                                           "key esc\nwait 1000\ndump menu.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const HighScoreTable after = tableOf(run.file("tangl.dat"));
    for (int row = 0; row <= 5; ++row) {
        expectSameRow(after, row, before, row);
    }
    expectRow(after, 6, "ABC", score_, level_, kToday);
    // Old rows 6 to 18 move down by one, and old row 19 falls off the end.
    for (int row = 7; row < kHighScoreRows; ++row) {
        expectSameRow(after, row, before, row - 1);
    }

    const nlohmann::json saved = run.dump("saved.json");
    EXPECT_EQ(saved["videoMode"], 1);
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_EQ(screenRow(saved, row + 4), listLine(after, row));
    }
    EXPECT_EQ(screenRow(saved, 25), "    ESC=exit                            ");
    EXPECT_EQ(run.dump("menu.json")["videoMode"], 0x13);

    // While it is edited the new row is red on light grey, and only its name blinks.
    const Screenshot blink1 = run.screenshot("blink1.png");
    const Screenshot blink2 = run.screenshot("blink2.png");
    const std::set<Rgb> redOnGrey{kRed, kLightGrey};
    EXPECT_EQ(cellColours(blink1, 2, 10), redOnGrey);
    EXPECT_EQ(cellColours(blink2, 2, 10), redOnGrey);
    // Column 13 is the first place of the ten-wide score. It is blank for a score of fewer than
    // ten digits, so just the background shows.
    EXPECT_EQ(cellColours(blink1, 13, 10), (std::set<Rgb>{kLightGrey}));
    // Which of the pictures catches the letter is left open. Together they must hold both colours,
    // and they must differ, so the result does not depend on the phase in which the typing ended.
    std::set<Rgb> nameColours = cellColours(blink1, 5, 10);
    nameColours.merge(cellColours(blink2, 5, 10));
    EXPECT_EQ(nameColours, redOnGrey);
    EXPECT_NE(cellColours(blink1, 5, 10), cellColours(blink2, 5, 10));
    EXPECT_EQ(cellColours(blink1, 5, 11), (std::set<Rgb>{kBlue, kCyan}));

    // Once saved it is red on cyan, and the hint white on red.
    const Screenshot shot = run.screenshot("saved.png");
    EXPECT_EQ(cellColours(shot, 2, 10), (std::set<Rgb>{kRed, kCyan}));
    EXPECT_EQ(cellColours(shot, 5, 10), (std::set<Rgb>{kRed, kCyan}));
    EXPECT_EQ(cellColours(shot, 2, 9), (std::set<Rgb>{kBlue, kCyan}));
    EXPECT_EQ(cellColours(shot, 5, 25), (std::set<Rgb>{kWhite, kRed}));
    EXPECT_EQ(cellColours(shot, 4, 25), (std::set<Rgb>{kBrown}));
}

// DOS names are case-blind: files named in capitals, as a DOS disk held them, are the
// game's files, and the list is saved back under the name it has.
TEST_F(HighScoreGameTest, FilesNamedInCapitalsAreReadAndSavedUnderTheirOwnNames)
{
    const HighScoreTable before = namedRows(allScores(score_ - 1));
    // The picture is supplied only as TANGL102.PIC, so the run cannot get going unless the lookup
    // ignores case.
    const ScenarioRun run =
        runScenario(gameScript_ + "type ABC\nkey enter\nkey enter\nwait 200\n",
                    {.files = {},
                     .contents = {{"TANGL102.PIC", readText(titlePicture())}, {"TANGL.DAT", fileOf(before)}},
                     .args = kArgs});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const HighScoreTable after = tableOf(run.file("TANGL.DAT"));
    expectRow(after, 0, "ABC", score_, level_, kToday);
    expectSameRow(after, 1, before, 0);
    // A save under the lower-case name would leave a second list beside the one that was read, and
    // tangl.new must not stay behind either.
    EXPECT_FALSE(run.exists("tangl.dat"));
    EXPECT_FALSE(run.exists("tangl.new"));
}

TEST_F(HighScoreGameTest, BestScoreTakesTheTopAndTheTwentiethRowDropsOff)
{
    const HighScoreTable before = namedRows(allScores(score_ - 1));
    const ScenarioRun run = playWithScores(before, "key enter\nkey enter\nkey esc\nwait 1000\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const HighScoreTable after = tableOf(run.file("tangl.dat"));
    // Two Enters with nothing typed keep the three blanks of the name and the date already
    // standing in its field.
    expectRow(after, 0, "   ", score_, level_, kToday);
    for (int row = 1; row < kHighScoreRows; ++row) {
        expectSameRow(after, row, before, row - 1);
    }
}

TEST_F(HighScoreGameTest, ScoreNotAboveTheLastRowShowsNoScreen)
{
    // An equal score is not enough: a new row goes below its equals, and below the twentieth there
    // is no place. The screen then stays in graphics mode and the file keeps its bytes.
    const HighScoreTable before = namedRows(allScores(score_));
    const ScenarioRun run = playWithScores(before, "dump after.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.dump("after.json")["videoMode"], 0x13);
    EXPECT_EQ(run.file("tangl.dat"), fileOf(before));
}

TEST_F(HighScoreGameTest, OnlyAGameWithTheDefaultRulesEntersTheList)
{
    // setting is a key of the dump's game object and value is what over.json must report for it,
    // which shows that the clicks in options took effect.
    struct Case {
        const char* setting;
        int value;
        const char* options;
    };
    // Each changes one setting on the options screen before the game.
    const Case cases[] = {
        {"invincible", 0, "click 60 51\n"},
        {"difficultyLevel", 2, "click 80 43\ntype 2\nkey enter\n"},
        {"numPlayers", 7, "click 100 67\ntype 7\nkey enter\n"},
    };
    // With zeros in the whole table a score above 0 is high enough, so together with the score
    // check below this rules out a low score as what kept the game off the list.
    const HighScoreTable before = namedRows(allScores(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const std::string options = std::string("wait 1000\nclick 40 188\nwait 500\n") + c.options + "click 40 187\n";
        const ScenarioRun run = playWithScores(before, "dump after.json\n", options);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        const nlohmann::json over = run.dump("over.json");
        EXPECT_EQ(over["game"][c.setting], c.value);
        EXPECT_GT(over["game"]["score"].get<uint32_t>(), 0u);
        EXPECT_EQ(run.dump("after.json")["videoMode"], 0x13);
        EXPECT_EQ(run.file("tangl.dat"), fileOf(before));
    }
}

TEST_F(HighScoreGameTest, ClosingDuringTheEntrySavesTheRowAsTyped)
{
    // Closed in either field (a quit, or the script running out, as closing the window ends
    // the program), the row is saved as if Enter had ended both fields.
    struct Case {
        const char* name;
        const char* tail;
        const char* savedName;
        const char* savedDate;
    };
    // The second and fourth cases have no quit, so the script simply runs out during the entry.
    // Places not typed over keep what they held: "AB" leaves a blank in the third place, and "12"
    // typed over "11/ 5/31" gives "12/ 5/31".
    const Case cases[] = {
        {"quit in the name field", "type AB\nwait 200\nquit\n", "AB ", kToday},
        {"end of the script in the name field", "wait 200\n", "   ", kToday},
        {"quit in the date field", "type ABC\nkey enter\ntype 12\nwait 200\nquit\n", "ABC", "12/ 5/31"},
        {"end of the script in the date field", "type ABC\nkey enter\nwait 200\ndump editing.json\n", "ABC", kToday},
    };
    const HighScoreTable before = namedRows(allScores(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScenarioRun run = playWithScores(before, c.tail);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_EQ(run.stderrText, "");
        const HighScoreTable after = tableOf(run.file("tangl.dat"));
        expectRow(after, 0, c.savedName, score_, level_, c.savedDate);
        for (int row = 1; row < kHighScoreRows; ++row) {
            expectSameRow(after, row, before, row - 1);
        }
    }
}

TEST_F(HighScoreGameTest, TheHardwareCursorMarksThePlaceTheNextKeyTakes)
{
    const HighScoreTable before = namedRows(allScores(0));
    // Four dumps 57 ms (4 refreshes) apart span more than one blink phase of 8 refreshes.
    const ScenarioRun run = playWithScores(before,
                                           "dump blink0.json\nwait 57\ndump blink1.json\nwait 57\n"
                                           "dump blink2.json\nwait 57\ndump blink3.json\n"
                                           "type A\nwait 100\ndump one.json\n"
                                           "type BC\nwait 100\ndump wrapped.json\n"
                                           "key enter\ntype 1\nwait 100\ndump date.json\n"
                                           "key enter\nwait 100\ndump saved.json\n"
                                           "key esc\nwait 1000\ndump menu.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto cell = [&](const char* dump) { return run.dump(dump)["hardwareCursor"]["cell"]; };
    using Json = nlohmann::json;
    // The dumps lie 0, 4, 8 and 12 refreshes after the first. A phase lasts 8, so the first and
    // third fall into opposite ones and the set must end up with both values, wherever in the
    // blink the dumps began. The cell itself must not move.
    std::set<bool> phases;
    for (const char* dump : {"blink0.json", "blink1.json", "blink2.json", "blink3.json"}) {
        SCOPED_TRACE(dump);
        EXPECT_EQ(cell(dump), Json::array({5, 4}));
        phases.insert(run.dump(dump)["hardwareCursor"]["shown"].get<bool>());
    }
    EXPECT_EQ(phases, (std::set<bool>{false, true}));
    // Cells are given as column, then row. One letter moves the cursor from column 5 to 6, and the
    // third fills the name and brings it back to 5. The date starts in column 32, so one character
    // typed there leaves the cursor in 33.
    EXPECT_EQ(cell("one.json"), Json::array({6, 4}));
    EXPECT_EQ(cell("wrapped.json"), Json::array({5, 4}));
    EXPECT_EQ(cell("date.json"), Json::array({33, 4}));
    EXPECT_EQ(cell("saved.json"), Json::array({13, 25}));  // after "ESC=exit"
    EXPECT_EQ(run.dump("saved.json")["textCursor"], Json::array({13, 25}));
    EXPECT_FALSE(run.dump("menu.json")["hardwareCursor"]["shown"]);
}

TEST_F(HighScoreGameTest, NameAndDateFieldsTakeTypedCharactersOnly)
{
    struct Case {
        const char* what;
        const char* keys;
        const char* name;
        const char* date;
    };
    // Typing overwrites in place and wraps: W, X and Y fill the name, then Z replaces W. An
    // extended key delivers its scan code as a character: Up is H, F1 a semicolon, Left K, and F10
    // is D, which wraps onto the H and gives "D;K". Delete is S and lands on the first place of
    // the date. Ten digits in eight places put 9 and 0 over 1 and 2, and the slashes are
    // overwritten like the digits.
    const Case cases[] = {
        {"four letters wrap to the first place", "type WXYZ\nkey enter\nkey enter\n", "ZXY", kToday},
        {"Escape moves from the name to the date and still saves", "type AB\nkey esc\ntype 9\nkey esc\n", "AB ",
         "91/ 5/31"},
        {"backspace and tab do nothing",
         "type A\nkey backspace\ntype B\nkey enter\n"
         "key backspace\nkey tab\ntype 0\nkey enter\n",
         "AB ", "01/ 5/31"},
        {"an extended key's second code is a character",
         "key up\nkey f1\nkey left\nkey f10\n"
         "key enter\nkey del\nkey enter\n",
         "D;K", "S1/ 5/31"},
        {"the date field wraps after eight places", "key enter\ntype 1234567890\nkey enter\n", "   ", "90345678"},
    };
    const HighScoreTable before = namedRows(allScores(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The x comes after the row is saved and must change nothing: the list has to stay up in
        // mode 1, with its first row reading as it was saved.
        const ScenarioRun run = playWithScores(before, std::string(c.keys) +
                                                           "wait 200\nkey x\ndump saved.json\n"
                                                           "key esc\nwait 1000\n");
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        const HighScoreTable after = tableOf(run.file("tangl.dat"));
        expectRow(after, 0, c.name, score_, level_, c.date);
        expectSameRow(after, 1, before, 0);
        const nlohmann::json saved = run.dump("saved.json");
        EXPECT_EQ(saved["videoMode"], 1);
        EXPECT_EQ(screenRow(saved, 4), listLine(after, 0));
    }
}

}  // namespace
}  // namespace tangleroo
