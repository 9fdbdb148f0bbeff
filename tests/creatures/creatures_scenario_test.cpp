// The spider, the bee, the mosquito and the dragonfly end to end: a game at level 500 run
// by the headless host, with the shooter firing as it roams, looked at through the dumps
// and the screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace tangleroo::testing {
namespace {

constexpr int kSnapshots = 100;

std::string readText(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot read " + path.string());
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

// The game's start from the fixture, then the shooter roaming with the button held for
// bursts, a screenshot and a dump every 200 ms of play.
std::string level500Script()
{
    std::string script = readText(fixture("creatures/level_500_game.script"));
    std::mt19937 dice(500);
    for (int i = 0; i < kSnapshots; ++i) {
        script += "move " + std::to_string(dice() % 320) + " " + std::to_string(144 + dice() % 56) + "\n";
        script += dice() % 3 != 0 ? "press left\n" : "release left\n";
        script += "wait 200\n";
        script += "screenshot s" + std::to_string(i) + ".png\n";
        script += "dump d" + std::to_string(i) + ".json\n";
    }
    return script;
}

std::vector<std::string> allDumps()
{
    std::vector<std::string> dumps;
    for (int i = 0; i < kSnapshots; ++i) dumps.push_back("d" + std::to_string(i) + ".json");
    return dumps;
}

// What the status line may show: the score's digits, the console's text, the spare shooters.
const std::set<uint8_t> kStatusLineIndexes = {0x00, 0x07, 0x0f, 0x10, 0x20, 0x09, 0x0b, 0x0d,
                                              0x52, 0x54, 0x56, 0x58, 0x5a, 0x5c, 0x5e};

class CreaturesScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ScenarioOptions options;
        options.files = {TANGLEROO_TITLE_PICTURE};
        run = new ScenarioRun(runScenario(level500Script(), options));
    }
    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
    }

    static ScenarioRun* run;
};

ScenarioRun* CreaturesScenarioTest::run = nullptr;

TEST_F(CreaturesScenarioTest, TheGameRunsAtLevel500WithEveryTableAtItsCount)
{
    ASSERT_EQ(run->exitStatus, 0) << run->stderrText;
    const nlohmann::json game = run->dump("d0.json")["game"];
    ASSERT_EQ(game["level"], 500);
    EXPECT_EQ(game["numSpiders"], 11);
    EXPECT_EQ(game["numBees"], 21);
    EXPECT_EQ(game["numMosquitoes"], 21);
    EXPECT_EQ(game["numDragonflies"], 21);
    EXPECT_EQ(game["spiders"].size(), 11u);
    EXPECT_EQ(game["bees"].size(), 21u);
    EXPECT_EQ(game["mosquitoes"].size(), 21u);
    EXPECT_EQ(game["dragonflies"].size(), 21u);
}

TEST_F(CreaturesScenarioTest, EveryEntryShowsItsFieldsUnderTheirOwnNames)
{
    const nlohmann::json game = run->dump("d0.json")["game"];
    const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
        {"spiders",
         {"x", "y", "image", "imageTimer", "sprite", "diagonalSteps", "verticalSteps", "active", "movingLeft",
          "heading", "running", "appearTimer"}},
        {"bees", {"x", "y", "active", "hits", "imageTimer", "sprite"}},
        {"mosquitoes", {"x", "y", "active", "movingRight"}},
        {"dragonflies",
         {"x", "y", "active", "sprite", "imageTimer", "direction", "legLength", "legTimer", "stepTable"}},
    };
    for (const auto& [table, fields] : tables) {
        for (const nlohmann::json& entry : game[table]) {
            EXPECT_EQ(entry.size(), fields.size()) << table;
            for (const std::string& field : fields) EXPECT_TRUE(entry.contains(field)) << table << "." << field;
        }
    }
    const nlohmann::json courses = {{2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1}};
    for (const nlohmann::json& dragonfly : game["dragonflies"]) EXPECT_EQ(dragonfly["stepTable"], courses);
}

// Every kind had its turn: the player area started clear, so the bees and the dragonflies
// came first; their mushrooms then called in the mosquitoes; the spiders come 400 frames
// into the life.
TEST_F(CreaturesScenarioTest, EveryKindTakesPart)
{
    std::set<std::string> seen;
    for (const std::string& dump : allDumps()) {
        const nlohmann::json game = run->dump(dump)["game"];
        for (const char* table : {"spiders", "bees", "mosquitoes", "dragonflies"}) {
            for (const nlohmann::json& entry : game[table]) {
                if (entry["active"] == 1) seen.insert(table);
            }
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"spiders", "bees", "mosquitoes", "dragonflies"}));
}

// Nothing but the status line's own items ever shows in its rows, and the best score, which
// does not change during the game, stays as it was drawn.
TEST_F(CreaturesScenarioTest, NoFigureEverDrawsOnTheStatusLine)
{
    const Screenshot first = run->screenshot("s0.png");
    for (int i = 0; i < kSnapshots; ++i) {
        const std::string name = "s" + std::to_string(i) + ".png";
        const Screenshot shot = run->screenshot(name);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 320; ++x) {
                EXPECT_TRUE(kStatusLineIndexes.count(shot.at(x, y)) == 1)
                    << name << ": index " << int{shot.at(x, y)} << " at (" << x << ", " << y << ")";
                if (x >= 152 && x < 256) {
                    EXPECT_EQ(shot.at(x, y), first.at(x, y)) << name << " at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace tangleroo::testing
