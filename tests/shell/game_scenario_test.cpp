// The game end to end: the program run headless with a script, judged by its dumps,
// screenshots, sound log and text screen.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "pc/font.h"
#include "player/shooter.h"
#include "player/status_line.h"
#include "scores/high_score_layout.h"
#include "support/scenario.h"

namespace tangleroo::testing {
namespace {

// Palette index expected at the bottom-left screen pixel, which lies in the player area.
constexpr uint8_t kPlayerAreaIndex = 255;

// The menu's Play button, then time for the game to set up its first life.
const std::string kPlay = "wait 300\nclick 120 188\nwait 300\n";
// At the menu again after a game: leave as Escape does.
const std::string kLeave = "wait 300\nkey esc\nwait 300\n";

// The title picture may be empty, and a score file with a best score we can recognise.
ScenarioOptions withFiles(uint32_t bestScore = 12345)
{
    HighScoreTable table{};
    for (int row = 0; row < kHighScoreRows; ++row) {
        // Scores fall by one per row and stop at 0, because the unsigned subtraction would
        // otherwise wrap: a best score of 2 gives 2, 1, 0, 0 and so on.
        table.scores[row] = bestScore > static_cast<uint32_t>(row) ? bestScore - row : 0;
        table.levels[row] = 1;
    }
    const HighScoreBytes bytes = encodeHighScores(table);
    ScenarioOptions options;
    options.contents = {{"tangl102.pic", ""}, {"tangl.dat", std::string(bytes.begin(), bytes.end())}};
    return options;
}

// Copies row by row, the order in which the tests compare a box with the 64 bytes of an 8 x 8
// image.
std::vector<uint8_t> box(const Screenshot& shot, int x, int y, int width = 8, int height = 8)
{
    std::vector<uint8_t> pixels;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) pixels.push_back(shot.at(x + i, y + j));
    }
    return pixels;
}

// The console's text in mode 13h: the font's set bits in a colour, the rest index 0.
bool showsText(const Screenshot& shot, int column, int row, const std::string& text)
{
    for (size_t k = 0; k < text.size(); ++k) {
        const pc::Glyph& glyph = pc::fontGlyph(static_cast<uint8_t>(text[k]));
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                const bool set = (glyph[j] >> (7 - i) & 1) != 0;
                // Cells count from 1, so column 20 starts at pixel 152 and column 34 at pixel 264.
                const int x = 8 * (column - 1 + static_cast<int>(k)) + i;
                if ((shot.at(x, 8 * (row - 1) + j) != 0) != set) return false;
            }
        }
    }
    return true;
}

// One line of the sound log: when the speaker changed, in milliseconds, and the frequency it
// changed to, 0 being silence.
struct SoundEvent {
    double ms;
    unsigned hz;
};

std::vector<SoundEvent> soundEvents(const ScenarioRun& run)
{
    std::vector<SoundEvent> events;
    for (const std::string& line : run.soundLog()) {
        // The time stands before the first space and the frequency after it. A malformed line
        // makes stod or stoul throw, which fails the test rather than dropping the event.
        const size_t space = line.find(' ');
        events.push_back({std::stod(line.substr(0, space)), static_cast<unsigned>(std::stoul(line.substr(space + 1)))});
    }
    return events;
}

// Checks the status line pixel by pixel, then the same facts in the dump, so a drawing error can
// be told from a wrong game value.
TEST(Game, ANewGameShowsItsScoreSpareShootersBestScoreAndLevel)
{
    const ScenarioRun run = runScenario(kPlay + "wait 100\nscreenshot start.png\ndump start.json\n", withFiles(12345));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Screenshot shot = run.screenshot("start.png");
    const DigitImage& zero = DigitFont[0];
    EXPECT_EQ(box(shot, 0, 0), std::vector<uint8_t>(zero.begin(), zero.end())) << "the score 0";
    const std::vector<uint8_t> icon(kNormalShooterImage.begin(), kNormalShooterImage.end());
    // Eight players are left but only seven icons are drawn, at x = 88, 96 and so on up to 136.
    // The eighth slot, at 144, ends just before the HI text at 152.
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(box(shot, 88 + 8 * slot, 0), icon) << "spare " << slot;
    EXPECT_EQ(box(shot, 144, 0), std::vector<uint8_t>(64, 0)) << "the eighth slot stays empty";
    EXPECT_TRUE(showsText(shot, 20, 1, "HI:12345"));
    EXPECT_TRUE(showsText(shot, 34, 1, "Lvl:1"));
    EXPECT_EQ(shot.at(0, 199), kPlayerAreaIndex);

    const nlohmann::json game = run.dump("start.json")["game"];
    EXPECT_EQ(game["score"], 0);
    EXPECT_EQ(game["scoreText"], "0");
    EXPECT_EQ(game["playersLeft"], 8);
    EXPECT_EQ(game["level"], 1);
    EXPECT_EQ(game["lifeRunning"], 1);
    EXPECT_EQ(game["numSegments"], 10);
    EXPECT_EQ(game["segmentsLeft"], 9);
    EXPECT_GT(game["frames"], 0);
    // One character for each cell of 40 columns by 25 rows.
    EXPECT_EQ(game["mushroomGrid"].get<std::string>().size(), 1000u);
}

TEST(Game, TheDumpHoldsEverySettingAndTheWorldState)
{
    const ScenarioRun run = runScenario(kPlay + "dump d.json\n", withFiles());
    ASSERT_EQ(run.exitStatus, 0);
    const nlohmann::json dump = run.dump("d.json");
    const nlohmann::json& game = dump["game"];
    // clang-format off
    for (const char* key :
         {"difficultyLevel", "invincible", "soundEffects", "numPlayers", "numMushrooms", "numSegments", "numSpiders",
          "numBees", "numMosquitoes", "numDragonflies", "numEarwigs", "numBeetles", "numWorms", "level", "playersLeft",
          "lifeRunning", "segmentsLeft", "score", "bonusPoints", "scoreText", "soundTimer", "playerAreaClear",
          "playerAreaHasMushrooms", "shooterX", "shooterY", "shotX", "shotY", "shotActive", "shooterHit",
          "pendingShiftsUp", "pendingShiftsDown", "frames", "mushroomGrid", "fieldChangeCount", "spiders", "bees",
          "mosquitoes", "dragonflies", "earwigs", "beetles", "worms", "millipedeSegments"}) {
        // clang-format on
        EXPECT_TRUE(game.contains(key)) << key;
    }
    // The grid column after column, one digit a cell; the player area's rows of a new field.
    const std::string grid = game["mushroomGrid"];
    for (char kind : grid) EXPECT_TRUE(kind >= '0' && kind <= '5');
    // Each column takes 25 characters, so column 3 starts at index 75, and that first character is
    // its row 0.
    for (int column = 0; column < 40; ++column) EXPECT_EQ(grid[column * 25], '0') << "row 0 of column " << column;
    // The game palette is in the DAC.
    EXPECT_EQ(dump["dac"][255], (std::vector<int>{16, 11, 11}));
    EXPECT_EQ(dump["dac"][223], (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(dump["dac"][224], (std::vector<int>{0, 0, 0}));
}

// The left button stays down across both dumps. A frame lasts about 11 ms, so the 15 ms wait is
// enough for the shot to appear and the further 40 ms for it to climb several rows.
TEST(Game, AShotSoundsItsToneForAFrameAndClimbsFromTheShooter)
{
    const ScenarioRun run = runScenario(kPlay +
                                            "move 100 192\nwait 300\ndump placed.json\npress left\nwait 15\n"
                                            "dump flying.json\nwait 40\ndump higher.json\nrelease left\nwait 100\n",
                                        withFiles());
    ASSERT_EQ(run.exitStatus, 0);
    const nlohmann::json placed = run.dump("placed.json")["game"];
    ASSERT_EQ(placed["shooterX"], 100);
    ASSERT_EQ(placed["shooterY"], 192);
    const nlohmann::json flying = run.dump("flying.json")["game"];
    const nlohmann::json higher = run.dump("higher.json")["game"];
    // The shot flies three pixels right of the shooter's x: 100 + 3.
    EXPECT_EQ(flying["shotX"], 103);
    EXPECT_EQ(flying["shotActive"], 1);
    EXPECT_EQ(flying["shooterImage"], "firing");
    EXPECT_LT(flying["shotY"], 191);
    // Heights are compared only if the second dump still has the shot's x at 103.
    if (higher["shotX"] == 103) {
        EXPECT_LT(higher["shotY"], flying["shotY"]);
    }

    // A 300 Hz tone for each shot, silenced at the end of the frame that fired it.
    const std::vector<SoundEvent> events = soundEvents(run);
    int tones = 0;
    // Stops one short because each tone is judged by the event after it. Writing the bound as i +
    // 1 also keeps an empty log from wrapping size() - 1.
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i].hz != 300) continue;
        ++tones;
        EXPECT_EQ(events[i + 1].hz, 0u);
        EXPECT_LT(events[i + 1].ms - events[i].ms, 11.0) << "within a frame";
    }
    // Without this, a log with no 300 Hz tone would pass the loop unchecked.
    EXPECT_GE(tones, 1);
}

// The frame counter serves as the clock: it must stand still while the game is paused and advance
// again afterwards. Normal pace is about 91 frames in 1000 ms, with a tolerance of 3.
TEST(Game, TheRightButtonPausesUntilItIsPressedAgain)
{
    const ScenarioRun run = runScenario(
        kPlay +
            "wait 200\ndump running.json\npress right\nwait 1000\ndump held.json\nrelease right\nwait 1000\n"
            "dump released.json\npress right\nwait 100\nrelease right\nwait 180\ndump resuming.json\nwait 40\n"
            "dump resumed.json\nwait 150\ndump paced.json\nwait 1000\ndump second.json\n",
        withFiles());
    ASSERT_EQ(run.exitStatus, 0);
    const auto frames = [&](const char* name) { return run.dump(name)["game"]["frames"].get<int>(); };
    const int running = frames("running.json");
    // One extra frame is allowed, since the press can arrive while a frame is under way.
    EXPECT_LE(frames("held.json") - running, 1);
    EXPECT_EQ(frames("released.json"), frames("held.json")) << "up again, the game waits for the next press";
    // The second press is 100 + 180 = 280 ms old at this dump and 320 ms old at resumed.json, so
    // the two dumps lie on either side of the 300 ms delay.
    EXPECT_EQ(frames("resuming.json"), frames("released.json")) << "and then 300 ms more";
    EXPECT_GT(frames("resumed.json"), frames("resuming.json"));
    // The tick after the pause runs without a busy wait (the correction saw one long frame);
    // the next correction paces the game again.
    EXPECT_NEAR(frames("second.json") - frames("paced.json"), 91, 3);
}

// The first Escape ends the game, the x key leaves the playfield, and the Escape in kLeave quits
// from the menu. Only that last step prints the credits checked on standard output.
TEST(Game, EscapeEndsTheGameWhichThenWaitsForAKeyBeforeTheCredits)
{
    const ScenarioRun run = runScenario(
        kPlay + "wait 200\nkey esc\nwait 500\ndump over.json\nkey x\nwait 300\ndump menu.json\n" + kLeave, withFiles());
    ASSERT_EQ(run.exitStatus, 0);
    const nlohmann::json over = run.dump("over.json");
    EXPECT_EQ(over["videoMode"], 0x13) << "still on the playfield, waiting for the key";
    EXPECT_EQ(over["game"]["lifeRunning"], 0);
    EXPECT_EQ(over["game"]["playersLeft"], 0);
    EXPECT_EQ(over["mouse"]["shown"], false);
    // The menu uses mode 13h as well, so the visible mouse cursor is what tells it from the
    // playfield.
    EXPECT_EQ(run.dump("menu.json")["mouse"]["shown"], true) << "back at the menu after the key";
    EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("T a n g l e r o o"));
    EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("The Tangleroo developers"));
    EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("README"));
}

// Splits standard output into rows and uses their number and offsets to find where the text lands
// on the screen.
TEST(Game, TheCreditsLeaveThePromptOnRowTwelve)
{
    const ScenarioRun run = runScenario(kPlay + "key esc\nwait 100\nkey enter\n" + kLeave, withFiles());
    ASSERT_EQ(run.exitStatus, 0);
    std::vector<std::string> rows;
    size_t start = 0;
    // A final newline adds no empty row: both "a\nb" and "a\nb\n" give two. So 11 rows mean the
    // cursor is left on row 12.
    while (start < run.stdoutText.size()) {
        const size_t end = run.stdoutText.find('\n', start);
        // With no newline left, end is npos and the length is huge; substr cuts it to the rest of
        // the text.
        rows.push_back(run.stdoutText.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Guards the indexing below: a short output stops the test here instead of reading past the
    // vector.
    ASSERT_GE(rows.size(), 10u);
    EXPECT_EQ(rows.size(), 11u) << "the rows above the cursor at row 12";
    EXPECT_EQ(rows[1].find("T a n g l e r o o"), 30u);
    EXPECT_EQ(rows[6].find("The Tangleroo developers"), 9u);
}

// The run starts with no score file. A normal start would create the missing list, so its absence
// afterwards shows that the program stopped before that step.
TEST(Game, WithoutAMouseDriverTheProgramStopsBeforeTouchingAFile)
{
    ScenarioOptions options;
    options.contents = {{"tangl102.pic", ""}};
    options.args = {"--no-mouse"};
    const ScenarioRun run = runScenario("wait 1000\n", options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("Requires Microsoft Mouse."));
    EXPECT_FALSE(run.exists("tangl.dat"));
}

}  // namespace
}  // namespace tangleroo::testing
