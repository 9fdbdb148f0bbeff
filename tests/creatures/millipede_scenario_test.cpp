// The millipede end to end through the headless host: a wave as a game starts it, on the
// screen and in the dump, and a long game at level 500 with the shooter firing at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/millipede_images.h"
#include "support/files.h"
#include "support/scenario.h"

namespace tangleroo::testing {
namespace {

using nlohmann::json;

const std::vector<std::string> kArgs = {"--epoch", "1951646400"};

std::string readScript(const std::string& name) { return testing::readFile(fixture("creatures/" + name)); }

ScenarioOptions withTitlePicture() { return {.files = {TANGLEROO_TITLE_PICTURE}, .contents = {}, .args = kArgs}; }

// The image a segment in `state` shows after a step that left `stepsLeft`.
const SegmentImage& imageAfterStep(int state, int stepsLeft)
{
    const bool firstHalf = stepsLeft + 1 > 4;
    switch (state) {
    case 1:
    case 9: return SegmentImages[kFacingLeft];
    case 2: return SegmentImages[kFacingRight];
    case 3: return SegmentImages[firstHalf ? kFacingDownLeft : kFacingDownRight];
    case 4: return SegmentImages[firstHalf ? kFacingDownRight : kFacingDownLeft];
    case 5: return SegmentImages[firstHalf ? kFacingUpLeft : kFacingUpRight];
    case 6: return SegmentImages[firstHalf ? kFacingUpRight : kFacingUpLeft];
    case 7: return SegmentImages[kFacingDownLeft];
    case 8: return SegmentImages[kFacingDownRight];
    case 10: return SegmentImages[kFacingUpRight];
    default: return SegmentImages[kFacingUpLeft];
    }
}

// The pixel a step of `state` moves a segment by.
void stepOf(int state, int& dx, int& dy)
{
    constexpr int kSteps[12][2] = {{0, 0},  {-1, 0}, {1, 0}, {0, 1}, {0, 1},  {0, -1},
                                   {0, -1}, {-1, 1}, {1, 1}, {0, 1}, {1, -1}, {-1, -1}};
    dx = kSteps[state][0];
    dy = kSteps[state][1];
}

struct Box {
    int x;
    int y;
    int width;
    int height;
    bool overlaps(const Box& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
};

// Every figure other than the millipede that may have drawn over a segment: the shooter,
// the shot and each creature that takes part, given the widest box any of them has.
std::vector<Box> otherFigures(const json& game)
{
    std::vector<Box> boxes = {{game["shooterX"], game["shooterY"], 8, 8}, {game["shotX"], game["shotY"], 2, 8}};
    for (const char* table : {"spiders", "bees", "mosquitoes", "dragonflies", "earwigs", "beetles", "worms"}) {
        for (const json& creature : game[table]) {
            if (creature.contains("x") && creature.contains("y")) {
                const int x = creature["x"];
                const int y = creature["y"];
                boxes.push_back({x - 1, y - 1, 18, 10});
            }
        }
    }
    return boxes;
}

class MillipedeWaveStart : public ::testing::Test {
protected:
    static constexpr int kEveryMillisecond = 80;
    static constexpr int kDumps = kEveryMillisecond + 80;

    static void SetUpTestSuite()
    {
        std::string script = readScript("wave_start.script");
        for (int i = 0; i < kDumps; ++i) {
            script += i < kEveryMillisecond ? "wait 1\n" : "wait 25\n";
            script += "dump w" + std::to_string(i) + ".json\nscreenshot w" + std::to_string(i) + ".png\n";
        }
        run_ = new ScenarioRun(runScenario(script, withTitlePicture()));
    }
    static void TearDownTestSuite()
    {
        delete run_;
        run_ = nullptr;
    }

    static json game(int i) { return run_->dump("w" + std::to_string(i) + ".json")["game"]; }
    static Screenshot picture(int i) { return run_->screenshot("w" + std::to_string(i) + ".png"); }

    // The last picture taken while the life start measures the machine, its count still
    // rising at the next dump: the wave is set up and no frame has run. (The frame count
    // alone cannot tell: a dump may fall inside the first frame, before it is counted.)
    static int lastBeforeTheFirstFrame()
    {
        int found = -1;
        for (int i = 0; i + 1 < kDumps; ++i) {
            const json g = game(i);
            const bool measuring = game(i + 1)["calibrationPolls"] > g["calibrationPolls"];
            if (g["lifeRunning"] == 1 && g["frames"] == 0 && g["segmentsLeft"] == 9 && measuring) found = i;
        }
        return found;
    }

    static ScenarioRun* run_;
};

ScenarioRun* MillipedeWaveStart::run_ = nullptr;

TEST_F(MillipedeWaveStart, ResetLinesUpNineSegmentsAboveTheHeadsColumn)
{
    const int i = lastBeforeTheFirstFrame();
    ASSERT_GE(i, 0) << "no dump fell between the wave's set-up and its first frame";
    const json g = game(i);
    const json& segments = g["millipedeSegments"];
    ASSERT_EQ(g["numSegments"], 10);
    ASSERT_EQ(segments.size(), 10u);
    EXPECT_EQ(segments[0]["alive"], 0);
    EXPECT_EQ(segments[0]["leader"], 0);
    const json& head = segments[1];
    const int x = head["x"];
    const int headState = head["state"];
    EXPECT_TRUE(headState == 3 || headState == 4);
    EXPECT_EQ(x % 8, 0);
    EXPECT_GE(x, 8);
    EXPECT_LE(x, 304);
    for (int r = 1; r < 10; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        const json& s = segments[r];
        EXPECT_EQ(s["x"], x);
        EXPECT_EQ(s["y"], -8 * (r - 1));
        EXPECT_EQ(s["stepsLeft"], 8);
        EXPECT_EQ(s["climbing"], 1);
        EXPECT_EQ(s["alive"], 1);
        EXPECT_EQ(s["leader"], r - 1);
        if (r >= 2) {
            EXPECT_EQ(s["state"], 9);
        }
        EXPECT_EQ(s["nextState"], r == 2 ? headState : 9);
    }
}

TEST_F(MillipedeWaveStart, NothingOfTheWaveShowsBeforeTheFirstFrame)
{
    const int i = lastBeforeTheFirstFrame();
    ASSERT_GE(i, 0);
    const Screenshot shot = picture(i);
    for (int y = 8; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t pixel = shot.at(x, y);
            // The legs' greens and the faces' cyans belong to no mushroom.
            const bool segmentColour = (pixel >= 0x28 && pixel <= 0x3b) || (pixel >= 0x8a && pixel <= 0x98);
            ASSERT_FALSE(segmentColour) << x << "," << y;
        }
    }
}

// In every later picture each segment below the status line shows its image where nothing
// else was drawn over it, and the status line looks as it did before the first frame.
TEST_F(MillipedeWaveStart, SegmentsShowTheirImagesAndNeverTheStatusLine)
{
    const int before = lastBeforeTheFirstFrame();
    ASSERT_GE(before, 0);
    const Screenshot statusLine = picture(before);
    const int shooters = game(before)["playersLeft"];
    int segmentsChecked = 0;
    for (int i = before + 1; i < kDumps; ++i) {
        const json g = game(i);
        ASSERT_EQ(g["playersLeft"], shooters);
        // A score would change the status line by rights.
        if (g["score"] != 0) break;
        const Screenshot shot = picture(i);
        // The first frame draws the score's one digit, 0, in the first cell.
        for (int y = 0; y < 8; ++y) {
            for (int x = 8; x < 320; ++x) {
                ASSERT_EQ(shot.at(x, y), statusLine.at(x, y)) << "picture " << i << " at " << x << "," << y;
            }
        }
        const std::vector<Box> others = otherFigures(g);
        const json& segments = g["millipedeSegments"];
        for (size_t r = 1; r < segments.size(); ++r) {
            const json& s = segments[r];
            const Box box{s["x"], s["y"], 8, 8};
            if (s["alive"] != 1 || box.y < 8) continue;
            if (std::any_of(others.begin(), others.end(), [&](const Box& other) { return other.overlaps(box); })) {
                continue;
            }
            // At a corner a follower's box reaches into its leader's, and the follower,
            // drawn later, shows there; so does the strip it restored from its old box.
            bool crowded = false;
            for (size_t t = r + 1; t < segments.size(); ++t) {
                const json& later = segments[t];
                int dx = 0;
                int dy = 0;
                stepOf(later["state"], dx, dy);
                const Box now{later["x"], later["y"], 8, 8};
                const Box before{now.x - dx, now.y - dy, 8, 8};
                crowded = crowded || now.overlaps(box) || before.overlaps(box);
            }
            if (crowded) continue;
            const SegmentImage& image = imageAfterStep(s["state"], s["stepsLeft"]);
            for (int j = 0; j < 8; ++j) {
                for (int k = 0; k < 8; ++k) {
                    const uint8_t pixel = image[j * 8 + k];
                    if (pixel == 0) continue;
                    ASSERT_EQ(shot.at(box.x + k, box.y + j), pixel) << "picture " << i << " record " << r;
                }
            }
            ++segmentsChecked;
        }
    }
    EXPECT_GT(segmentsChecked, 200) << "too few segments stood clear of other figures";
}

// A long run through the headless host: level 500 (101 table entries), the
// shooter invincible, roaming the player area and firing at random for a minute of play,
// with a dump every second.
class MillipedeLevel500 : public ::testing::Test {
protected:
    static constexpr int kDumps = 60;

    static void SetUpTestSuite()
    {
        std::string script = readScript("level_500_start.script");
        std::mt19937 dice(500);
        std::uniform_int_distribution<int> column(0, 312);
        std::uniform_int_distribution<int> row(144, 192);
        std::uniform_int_distribution<int> pause(50, 250);
        std::bernoulli_distribution letGo(0.15);
        for (int i = 0; i < kDumps; ++i) {
            for (int elapsed = 0; elapsed < 1000;) {
                const int ms = std::min(pause(dice), 1000 - elapsed);
                script += "move " + std::to_string(column(dice)) + " " + std::to_string(row(dice)) + "\n";
                script += letGo(dice) ? "release left\n" : "press left\n";
                script += "wait " + std::to_string(ms) + "\n";
                elapsed += ms;
            }
            script += "dump d" + std::to_string(i) + ".json\n";
        }
        run_ = new ScenarioRun(runScenario(script, withTitlePicture()));
    }
    static void TearDownTestSuite()
    {
        delete run_;
        run_ = nullptr;
    }

    static json game(int i) { return run_->dump("d" + std::to_string(i) + ".json")["game"]; }

    static ScenarioRun* run_;
};

ScenarioRun* MillipedeLevel500::run_ = nullptr;

TEST_F(MillipedeLevel500, OptionsSetTheDifficultyAndTheGameStartsWithTheFullWave)
{
    const json options = run_->dump("options.json")["game"];
    EXPECT_EQ(options["difficultyLevel"], 500);
    EXPECT_EQ(options["invincible"], 0);
    const json start = run_->dump("start.json")["game"];
    EXPECT_EQ(start["level"], 500);
    EXPECT_EQ(start["numSegments"], 101);
    EXPECT_EQ(start["millipedeSegments"].size(), 101u);
}

TEST_F(MillipedeLevel500, RandomShotsCutTheWaveDownWithTheirTone)
{
    const int atStart = run_->dump("start.json")["game"]["segmentsLeft"];
    int shot = 0;
    for (int i = 0; i < kDumps; ++i) {
        const json g = game(i);
        if (g["level"] != 500) break;
        shot = atStart - g["segmentsLeft"].get<int>();
        EXPECT_GE(g["score"].get<int>(), 200 * shot);
    }
    EXPECT_GE(shot, 20);
    const std::vector<std::string> sounds = run_->soundLog();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& line) {
        return line.size() > 3 && line.compare(line.size() - 3, 3, " 30") == 0;
    }));
}

}  // namespace
}  // namespace tangleroo::testing
