// The options screen end to end: its texts and values at their cells, the number entry with
// the "%i" rules and its ranges, the toggles, the counts derived from the difficulty, and
// only EXIT leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/menu_scenarios.h"

namespace tangleroo::testing {
namespace {

// Text columns and rows count from 1 here, so column 34 starts at pixel 8 * 33 = 264.
constexpr int kValueColumn = 34;
// A palette index, not a colour: screenshots are compared by index, and the first test checks the
// colour behind it.
constexpr uint8_t kFill = 101;

// From the start of the program to the options screen, waiting for a click.
const std::string kToOptions = "wait 1000\nclick 40 188\nwait 500\n";

// A click in the middle of the label on text row `row`.
std::string clickItem(int row) { return "click 40 " + std::to_string(8 * (row - 1) + 4) + "\n"; }

// One answer to a number entry. The wait gives the program time to take the line before the script
// goes on.
std::string enter(const std::string& text) { return "type " + text + "\nkey enter\nwait 100\n"; }

// Reads three cells by default, the width of most values. The number of players has two, so its
// callers pass 2.
std::string value(const Screenshot& screenshot, int row, int length = 3)
{
    return screenText(screenshot, kValueColumn, row, length);
}

// The numbers as the screen shows them, in the order of their rows. The settings hold one more
// segment than is shown.
struct Counts {
    int segments, spiders, dragonflies, mosquitoes, bees, beetles, worms, earwigs;
};

// The derived counts as the screen shows them, rows 11 to 18, and as the settings hold them.
void expectCounts(const Screenshot& screenshot, const nlohmann::json& game, const Counts& counts)
{
    // The order here must follow the rows, since the index below gives the row: segments on 11,
    // earwigs on 18.
    const int shown[] = {counts.segments, counts.spiders, counts.dragonflies, counts.mosquitoes,
                         counts.bees,     counts.beetles, counts.worms,       counts.earwigs};
    for (int i = 0; i < 8; ++i) {
        char text[8];
        // Values are right-aligned in three cells, so 9 must read as two blanks and a 9. The
        // blanks also prove that no digit of a longer old value is left.
        std::snprintf(text, sizeof text, "%3d", shown[i]);
        EXPECT_EQ(value(screenshot, 11 + i), text) << "row " << 11 + i;
    }
    // The setting is one above the number on the screen: 9 shown is 10 stored, 100 shown is 101
    // stored.
    EXPECT_EQ(game["numSegments"], counts.segments + 1);
    EXPECT_EQ(game["numSpiders"], counts.spiders);
    EXPECT_EQ(game["numDragonflies"], counts.dragonflies);
    EXPECT_EQ(game["numMosquitoes"], counts.mosquitoes);
    EXPECT_EQ(game["numBees"], counts.bees);
    EXPECT_EQ(game["numBeetles"], counts.beetles);
    EXPECT_EQ(game["numWorms"], counts.worms);
    EXPECT_EQ(game["numEarwigs"], counts.earwigs);
}

// The counts at the lowest level, which is also the one the program starts with.
constexpr Counts kLevel1 = {9, 1, 1, 1, 2, 1, 3, 2};
// The counts at the highest level accepted. Worms and earwigs are the same 3 and 2 as at level 1;
// the others grow.
constexpr Counts kLevel500 = {100, 11, 21, 21, 21, 6, 3, 2};

TEST(OptionsScreen, ShowsItsTextsAndTheSettingsAtTheirCells)
{
    const auto run = runWithTitlePicture(kToOptions + "screenshot options.png\ndump options.json\n");
    const Screenshot shot = run.screenshot("options.png");
    const auto dump = run.dump("options.json");

    EXPECT_EQ(screenText(shot, 6, 1, 27), "O P T I O N S   S C R E E N");
    EXPECT_EQ(screenText(shot, 12, 4, 16), "Current settings");
    const std::vector<std::string> labels = {"Difficulty Level:",
                                             "Invincible:",
                                             "Sound Effects:",
                                             "Number of Players (1-8):",
                                             "Number of Mushrooms (0-720):",
                                             "Millipede Segments (0-200):",
                                             "Spiders (0-20):",
                                             "Dragonflies (0-20):",
                                             "Mosquitoes (0-20):",
                                             "Bees (0-20):",
                                             "Beetles (0-10):",
                                             "Worms (0-10):",
                                             "Earwigs (0-10):"};
    // The thirteen labels fill rows 6 to 18 without a gap, so the index gives the row.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(screenText(shot, 4, 6 + static_cast<int>(i), static_cast<int>(labels[i].size())), labels[i]);
    }
    EXPECT_EQ(screenText(shot, 4, 24, 4), "EXIT");

    EXPECT_EQ(value(shot, 6), "  1");
    // The shorter text of a toggle is padded with a blank to the three cells of the longer one,
    // here "Yes".
    EXPECT_EQ(value(shot, 7), "No ");
    EXPECT_EQ(value(shot, 8), "On ");
    EXPECT_EQ(value(shot, 9, 2), " 8");
    EXPECT_EQ(value(shot, 10), "125");
    expectCounts(shot, dump["game"], kLevel1);

    // Under the BIOS colours, on a pale blue fill, with the cursor shown.
    EXPECT_EQ(dump["videoMode"], 0x13);
    // The VGA's colour registers hold 6 bits a component, so 63 is full intensity.
    EXPECT_EQ(dump["dac"][kFill], nlohmann::json::array({45, 58, 63}));
    // Two opposite corners, to show that the fill reaches the edges of the screen.
    EXPECT_EQ(shot.at(0, 199), kFill);
    EXPECT_EQ(shot.at(319, 0), kFill);
    EXPECT_TRUE(dump["mouse"]["shown"]);
}

TEST(OptionsScreen, DifficultyRefusesZeroAnd501AtTheSameCellAndShowsTheNewLevelsCounts)
{
    // One click opens the entry and three numbers answer it: 0 and 501 are refused and asked
    // again, and 500 ends it. Going back to 1 needs a click of its own.
    const auto run = runWithTitlePicture(
        kToOptions + clickItem(6) + enter("0") + "dump zero.json\nscreenshot zero.png\n" + enter("501") +
        "dump high.json\nscreenshot high.png\n" + enter("500") + "wait 100\ndump top.json\nscreenshot top.png\n" +
        clickItem(6) + enter("1") + "wait 100\ndump bottom.json\nscreenshot bottom.png\n");
    for (const char* name : {"zero", "high"}) {
        SCOPED_TRACE(name);
        const auto dump = run.dump(std::string(name) + ".json");
        EXPECT_EQ(dump["game"]["difficultyLevel"], 1);
        // The cursor is back on the value's first cell, ready for the next try.
        EXPECT_EQ(dump["textCursor"], nlohmann::json::array({kValueColumn, 6}));
        EXPECT_FALSE(dump["mouse"]["shown"]);  // hidden while the digits are typed
    }
    // The refused text stays until the next echo covers it.
    EXPECT_EQ(value(run.screenshot("zero.png"), 6), "0 1");
    // The old value was two blanks and a 1, so the echo of 0 covered the first blank and left "0
    // 1". The three digits of 501 then cover all of it.
    EXPECT_EQ(value(run.screenshot("high.png"), 6), "501");

    const auto top = run.dump("top.json");
    EXPECT_EQ(top["game"]["difficultyLevel"], 500);
    // The level follows the difficulty as soon as the entry is accepted, before a game is started.
    EXPECT_EQ(top["game"]["level"], 500);
    // The pointer comes back once a number is accepted.
    EXPECT_TRUE(top["mouse"]["shown"]);
    EXPECT_EQ(value(run.screenshot("top.png"), 6), "500");
    expectCounts(run.screenshot("top.png"), top["game"], kLevel500);

    // Coming down from 500 must give the first counts again, so they depend on the level chosen
    // and not on the one before.
    const auto bottom = run.dump("bottom.json");
    EXPECT_EQ(bottom["game"]["difficultyLevel"], 1);
    EXPECT_EQ(bottom["game"]["level"], 1);
    EXPECT_EQ(value(run.screenshot("bottom.png"), 6), "  1");
    expectCounts(run.screenshot("bottom.png"), bottom["game"], kLevel1);
}

TEST(OptionsScreen, NumbersAreReadAsPercentIReadsThem)
{
    // What is typed at the number of mushrooms, whose range is 0 to 720, with the setting and the
    // text it must end in.
    struct Case {
        std::string typed;  // lines, each ended by Enter
        int stored;
        const char* shown;
    };
    // 0x2D0 is 2 * 256 + 13 * 16 = 720, the top of the range, and 721 and -1 lie just outside it.
    // Read as decimal, 010 would give 10 instead of 8.
    const std::vector<Case> cases = {
        {"010", 8, "  8"},                                 // octal after a leading 0
        {"0x2D0", 720, "720"},                             // hexadecimal after 0x
        {"+42", 42, " 42"},       {"7 apples", 7, "  7"},  // the rest of the line is not a number and goes
        {"\n12", 12, " 12"},                               // an empty line is white space
        {"many\n33", 33, " 33"},                           // a line that is no number is asked again
        {"721\n-1\n0", 0, "  0"},                          // out of range, asked again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typing;
        // Cuts the typed text at its newlines and makes script lines of each piece. "\n12" gives
        // an empty piece and then "12": Enter alone, then 12 and Enter.
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = c.typed.find('\n', start);
            // On the last piece `end` is npos, and substr stops at the end of the string, so the
            // piece is whatever remains.
            const std::string line = c.typed.substr(start, end - start);
            // An empty line is sent as the Enter key alone, since there is no text for a type
            // command.
            typing += line.empty() ? "key enter\nwait 100\n" : enter(line);
            // This must come before `start` moves on: npos + 1 wraps to 0 and would begin the text
            // again.
            if (end == std::string::npos) break;
            start = end + 1;
        }
        const auto run = runWithTitlePicture(kToOptions + clickItem(10) + typing +
                                             "wait 100\ndump after.json\nscreenshot after.png\n");
        const auto dump = run.dump("after.json");
        EXPECT_EQ(dump["game"]["numMushrooms"], c.stored);
        EXPECT_TRUE(dump["mouse"]["shown"]);  // the entry is over
        EXPECT_EQ(value(run.screenshot("after.png"), 10), c.shown);
    }
}

TEST(OptionsScreen, AnswersLeftOnALineAreNotTakenForTheNextEntry)
{
    // The first entry takes 3 and leaves 5 on its line. If the 5 were kept, the next entry would
    // take it and store 5 mushrooms instead of 40.
    const auto run = runWithTitlePicture(kToOptions + clickItem(9) + enter("3 5") + clickItem(10) + enter("40") +
                                         "dump after.json\n");
    const auto dump = run.dump("after.json");
    EXPECT_EQ(dump["game"]["numPlayers"], 3);
    EXPECT_EQ(dump["game"]["numMushrooms"], 40);
}

// True when the text cell (column, row) shows nothing but the screen's fill.
bool blankCell(const Screenshot& screenshot, int column, int row)
{
    // Cells are 8 by 8 pixels and count from 1, so row 6 covers y 40 to 47.
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column; ++x) {
            if (screenshot.at(x, y) != kFill) return false;
        }
    }
    return true;
}

TEST(OptionsScreen, NothingOfATypedEntrysEchoIsLeftOnTheScreen)
{
    // A line wider than the value that wraps onto the next row's label, refused; a number
    // followed by more on its line; an empty line, whose Enter moves the echo down a row; a
    // hexadecimal number wider than its value.
    const auto run =
        runWithTitlePicture(kToOptions + clickItem(6) + enter("123456789012345") + enter("4") + clickItem(9) +
                            enter("3 5") + clickItem(10) + "key enter\nwait 100\n" + enter("12") + clickItem(11) +
                            enter("0x1F") + "wait 100\ndump after.json\nscreenshot after.png\n");
    const auto game = run.dump("after.json")["game"];
    // The long number was refused in the same entry that then took 4, so no second click was
    // needed.
    EXPECT_EQ(game["difficultyLevel"], 4);
    EXPECT_EQ(game["numPlayers"], 3);
    EXPECT_EQ(game["numMushrooms"], 12);

    const Screenshot after = run.screenshot("after.png");
    EXPECT_EQ(value(after, 6), "  4");
    EXPECT_EQ(value(after, 9, 2), " 3");
    EXPECT_EQ(value(after, 10), " 12");
    // Fifteen digits from column 34 put seven on row 6 and eight in columns 1 to 8 of row 7, over
    // the start of this label at column 4.
    EXPECT_EQ(screenText(after, 4, 7, 11), "Invincible:");
    // The empty line typed on row 10 moved the echo down to this row, so its label could have been
    // overwritten.
    EXPECT_EQ(screenText(after, 4, 11, 27), "Millipede Segments (0-200):");
    // From the first row edited to the one below the last, since an echo can run on to the next
    // row.
    for (int row = 6; row <= 12; ++row) {
        SCOPED_TRACE(row);
        // Labels start at column 4, so the three columns before them must be bare. A wrapped echo
        // passes through them first.
        for (int column = 1; column <= 3; ++column) EXPECT_TRUE(blankCell(after, column, row)) << column;
        // The first column after the value: 36 for the two cells of the players, 37 for the rest.
        // "3 5" reaches column 36 and "0x1F" column 37, so each would leave its last character
        // there if it were not cleared.
        const int valueEnd = row == 9 ? 36 : 37;
        for (int column = valueEnd; column <= 40; ++column) EXPECT_TRUE(blankCell(after, column, row)) << column;
    }
}

TEST(OptionsScreen, TogglesAlternateTheirTexts)
{
    // Each toggle is clicked twice, with a picture and a dump after each click, so that both texts
    // and the return to the start are seen.
    const auto run = runWithTitlePicture(kToOptions + clickItem(7) + "wait 100\nscreenshot i1.png\ndump i1.json\n" +
                                         clickItem(7) + "wait 100\nscreenshot i2.png\ndump i2.json\n" + clickItem(8) +
                                         "wait 100\nscreenshot s1.png\ndump s1.json\n" + clickItem(8) +
                                         "wait 100\nscreenshot s2.png\ndump s2.json\n");
    struct Step {
        const char* name;
        int row;
        const char* setting;
        int stored;
        const char* shown;
    };
    // The two settings are stored in opposite senses: `invincible` is 0 for "Yes", while
    // `soundEffects` is 1 for "On". The first click on each therefore takes the stored value from
    // 1 to 0.
    const Step steps[] = {{"i1", 7, "invincible", 0, "Yes"},
                          {"i2", 7, "invincible", 1, "No "},
                          {"s1", 8, "soundEffects", 0, "Off"},
                          {"s2", 8, "soundEffects", 1, "On "}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(run.dump(std::string(step.name) + ".json")["game"][step.setting], step.stored);
        EXPECT_EQ(value(run.screenshot(std::string(step.name) + ".png"), step.row), step.shown);
    }
}

TEST(OptionsScreen, TypedCreatureCountsGiveWayToTheLevelsCounts)
{
    // 200, 15 and 10 are within the ranges on the labels. 21 spiders is one too many, so that
    // entry asks again and takes the 15.
    const auto run =
        runWithTitlePicture(kToOptions + clickItem(11) + enter("200") + clickItem(12) + enter("21") + enter("15") +
                            clickItem(18) + enter("10") + "wait 100\ndump after.json\nscreenshot after.png\n");
    // None of the typed numbers stays: segments show 9 again, not 200, and spiders 1, not 15.
    expectCounts(run.screenshot("after.png"), run.dump("after.json")["game"], kLevel1);
}

TEST(OptionsScreen, EscapeRedrawsTheValuesAndKeepsWaitingOnlyExitLeaves)
{
    // Esc comes first, then a toggle to show that the screen still answers, then a click inside
    // EXIT.
    const auto run =
        runWithTitlePicture(kToOptions + "key esc\nwait 200\nscreenshot esc.png\ndump esc.json\n" + clickItem(7) +
                            "wait 100\nscreenshot toggled.png\n" + "click 30 188\nwait 1000\nscreenshot menu.png\n");
    const Screenshot esc = run.screenshot("esc.png");
    // The title picture would show here if Esc had left the screen.
    EXPECT_EQ(esc.at(319, 199), kFill);
    EXPECT_EQ(screenText(esc, 6, 1, 27), "O P T I O N S   S C R E E N");
    EXPECT_EQ(value(esc, 7), "No ");
    EXPECT_TRUE(run.dump("esc.json")["mouse"]["shown"]);
    // The click after Esc was still taken, so the wait for clicks had gone on.
    EXPECT_EQ(value(run.screenshot("toggled.png"), 7), "Yes");
    EXPECT_TRUE(showsTitlePicture(run.screenshot("menu.png")));
}

TEST(OptionsScreen, ClicksOnALabelsBorderOrBesideItDoNothing)
{
    // Invincible: 24, 48, 112, 55. Difficulty Level: 24, 40, 160, 47. EXIT: 24, 184, 56, 191.
    const auto run = runWithTitlePicture(kToOptions +
                                         "click 24 52\nclick 112 52\nclick 60 48\nclick 60 55\n"
                                         "click 280 52\nclick 120 52\n"
                                         "click 24 44\nclick 160 44\nclick 80 40\nclick 80 47\nclick 276 44\n"
                                         "click 24 188\nclick 56 188\nclick 40 184\nclick 40 191\n"
                                         "wait 100\ndump after.json\nscreenshot after.png\n");
    // The clicks at (280, 52) and (276, 44) fall on the values' own cells, columns 36 and 35,
    // which are not part of the labels' regions. The pixels on a label's edge count as outside
    // too, such as x 24 and x 112 for Invincible.
    const auto dump = run.dump("after.json");
    // Still 1, which is "No".
    EXPECT_EQ(dump["game"]["invincible"], 1);
    EXPECT_EQ(dump["game"]["difficultyLevel"], 1);
    EXPECT_TRUE(dump["mouse"]["shown"]);  // no number entry was started
    const Screenshot after = run.screenshot("after.png");
    EXPECT_EQ(after.at(319, 199), kFill);  // still the options screen
    EXPECT_EQ(value(after, 7), "No ");
}

TEST(OptionsScreen, TheNextGameUsesTheNewSettings)
{
    // Invincible, so that no shooter is lost before the dump.
    const auto run =
        runWithTitlePicture(kToOptions + clickItem(6) + enter("7") + clickItem(9) + enter("3") + clickItem(7) +
                            "click 30 188\nwait 1000\nclick 120 188\nwait 2000\ndump game.json\n");
    // The dump is taken in the running game, so these values have passed from the options screen
    // into play.
    const auto game = run.dump("game.json")["game"];
    // The game starts at the difficulty entered, not at level 1.
    EXPECT_EQ(game["level"], 7);
    EXPECT_EQ(game["playersLeft"], 3);
    // 0 is the stored form of "Yes".
    EXPECT_EQ(game["invincible"], 0);
    // Frames have been counted, so the game was really running and the values above are not just
    // those the options screen left.
    EXPECT_GT(game["frames"], 0);
}

}  // namespace
}  // namespace tangleroo::testing
