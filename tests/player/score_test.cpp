/*
 * Checks how the score, the spare shooters and the bonus shooter show on the screen, in the world
 * state and on the speaker. Most bodies run inside play, where they set world fields, call a draw
 * function or a whole frame, and compare 8 x 8 screen boxes with the source images. Points go in
 * through awardPoints, but the bonus sound and the time it takes fall in the runFrame that
 * follows. The speaker's log is read from its end once play has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/score.h"
#include "player/shooter.h"
#include "player/status_line.h"
#include "shell/frame.h"
#include "shell/game_stage.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class Score : public GameStage {
protected:
    // The 8 x 8 slot of spare shooter s on the status line.
    std::vector<uint8_t> slot(int s) const { return screenBox(88 + 8 * s, 0); }
    static std::vector<uint8_t> icon() { return {kNormalShooterImage.begin(), kNormalShooterImage.end()}; }
};

TEST_F(Score, TheScoreTextHasNoLeadingZeros)
{
    // Ten digits for 4294967295, the largest uint32_t, and the terminator.
    char text[11];
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, "0"}, {7, "7"}, {10, "10"}, {65536, "65536"}, {4294967295u, "4294967295"}};
    for (const auto& [score, expected] : cases) {
        writeScoreText(score, text);
        EXPECT_EQ(std::string(text), expected);
    }
}

TEST_F(Score, DigitsAreDrawnOpaqueOneCellEach)
{
    play([&] {
        drawScore("1029");
        for (int k = 0; k < 4; ++k) {
            const DigitImage& digit = DigitFont["1029"[k] - '0'];
            // Character k starts at x 8 * k, so the '2' of 1029 covers x 16 to 23.
            EXPECT_EQ(screenBox(8 * k, 0), std::vector<uint8_t>(digit.begin(), digit.end())) << k;
        }
    });
}

TEST_F(Score, TheDigitsUseIndex15InFiveColumnsAndSevenRows)
{
    for (int d = 0; d < 10; ++d) {
        int lit = 0;
        for (int i = 0; i < 64; ++i) {
            // Images are stored row by row: i = 13 is column 5 of row 1, where index 15 is not
            // allowed.
            const uint8_t pixel = DigitFont[d][i];
            if (pixel == 15) {
                ++lit;
                EXPECT_LT(i % 8, 5) << d;
                EXPECT_LT(i / 8, 7) << d;
            } else if (pixel != 0) {
                EXPECT_TRUE(d == 1 || d == 7 || d == 9) << d;
                EXPECT_TRUE(pixel == 32 || pixel == 16) << d;
            }
        }
        EXPECT_GT(lit, 6) << d;
    }
}

TEST_F(Score, SpareShootersShowAsIconsUpToEightAndThenAsACount)
{
    struct Case {
        int16_t playersLeft;
        int icons;
        const char* count;  // nullptr: no count
    };
    // The cases share one screen, so their order matters: 1 after 8 shows that old icons are
    // erased, 10 after 9 that the last slots are. The number shown is one less than playersLeft:
    // 55 gives 54, and 120 is first cut to 99 and gives 98.
    const std::vector<Case> cases = {{8, 7, nullptr}, {1, 0, nullptr}, {9, 8, nullptr},
                                     {10, 1, "9 "},   {55, 1, "54"},   {120, 1, "98"}};
    play([&] {
        for (const Case& c : cases) {
            world.playersLeft = c.playersLeft;
            drawSpareShooters();
            for (int s = 0; s < 8; ++s) {
                if (s < c.icons) {
                    EXPECT_EQ(slot(s), icon()) << c.playersLeft << " slot " << s;
                } else if (c.count == nullptr || s > 3) {
                    EXPECT_EQ(slot(s), std::vector<uint8_t>(64, 0)) << c.playersLeft << " slot " << s;
                }
            }
            // Slot 0 keeps one icon and slots 1 to 3 hold the \xf9 character and the two
            // characters of the count.
            if (c.count != nullptr) {
                EXPECT_TRUE(textShows(13, 1, std::string("\xf9") + c.count)) << c.playersLeft;
            }
        }
        EXPECT_EQ(world.playersLeft, 99) << "held at 99";
    });
}

TEST_F(Score, ThirtyThousandPointsGiveAShooterAndTheTune)
{
    play([&] {
        world.playersLeft = 3;
        world.score = 1'000'000;
        // One point short, so the point awarded next reaches 30,000 exactly.
        world.bonusPoints = 29'999;
        awardPoints(1);
        const uint64_t before = machine.nowUs();
        runFrame();
        EXPECT_EQ(world.playersLeft, 4);
        EXPECT_EQ(world.bonusPoints, 0);
        EXPECT_EQ(world.score, 1'000'001u);
        // Four players mean three spares, so the new icon is in slot 2.
        EXPECT_EQ(slot(2), icon());
        // The nine notes add up to 2,400 ms, and the frame returns only after them.
        EXPECT_GE(machine.nowUs() - before, 2'400'000u);
    });
    const std::vector<unsigned> tune = {100, 200, 300, 400, 300, 400, 500, 400, 500, 0};
    const std::vector<unsigned> lengthsMs = {300, 200, 100, 300, 200, 400, 300, 200, 400};
    const auto& changes = host.speaker();
    ASSERT_GE(changes.size(), tune.size());
    // Earlier sounds may precede the tune. Its tenth entry, 0, is the speaker going off, which
    // ends the ninth note.
    const size_t first = changes.size() - tune.size();
    for (size_t i = 0; i < tune.size(); ++i) {
        EXPECT_EQ(changes[first + i].state.on ? changes[first + i].state.requestedHz : 0, tune[i]) << i;
        if (i + 1 < tune.size()) {
            EXPECT_NEAR(static_cast<double>(changes[first + i + 1].timeUs - changes[first + i].timeUs),
                        lengthsMs[i] * 1000.0, 5.0)
                << i;
        }
    }
}

TEST_F(Score, PointsAboveThirtyThousandCountTowardNothing)
{
    settings.soundEffects = 0;
    play([&] {
        world.playersLeft = 99;
        // With both awards this makes 33,950; the 3,950 above the threshold are dropped, not
        // carried over.
        world.bonusPoints = 29'950;
        awardPoints(2000);  // an earwig
        awardPoints(2000);  // and a worm in the same frame
        runFrame();
        EXPECT_EQ(world.bonusPoints, 0);
        EXPECT_EQ(world.playersLeft, 99);
        runFrame();
        EXPECT_EQ(world.playersLeft, 99);
    });
    const auto& changes = host.speaker();
    ASSERT_GE(changes.size(), 2u);
    const auto& tone = changes[changes.size() - 2];
    EXPECT_EQ(tone.state.requestedHz, 15000u) << "without sound effects one high tone";
    EXPECT_FALSE(changes.back().state.on);
    EXPECT_NEAR(static_cast<double>(changes.back().timeUs - tone.timeUs), 300000.0, 5.0);
}

}  // namespace
}  // namespace tangleroo::testing
