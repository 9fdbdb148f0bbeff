/*
 * Tests the range and spread of random(n) and how reseedRandom depends on the clock. Sequences are
 * compared by reseeding, drawing a fixed number of values and doing the same again at another time
 * of the simulated machine.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/game_stage.h"
#include "world/random.h"

namespace tangleroo::testing {
namespace {

class Random : public GameStage {
protected:
    static std::vector<int16_t> draws(int16_t n, int count)
    {
        std::vector<int16_t> values;
        for (int i = 0; i < count; ++i) values.push_back(random(n));
        return values;
    }
};

TEST_F(Random, ValuesFallInZeroToNMinusOneAndCoverThem)
{
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random(1), 0);
        // A range of zero is allowed and gives 0, just as a range of one does.
        ASSERT_EQ(random(0), 0);
    }
    std::vector<int> seen(40, 0);
    for (int16_t value : draws(40, 40'000)) {
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 40);
        ++seen[value];
    }
    for (int value = 0; value < 40; ++value) {
        // 40,000 draws over 40 values make about 1000 each; a fifth either way is let pass.
        EXPECT_GT(seen[value], 800) << value;
        EXPECT_LT(seen[value], 1200) << value;
    }
    for (int16_t value : draws(32767, 10'000)) ASSERT_LT(value, 32767);
}

TEST_F(Random, ReseedsWithinOneSecondRepeatTheSequenceAndTheNextSecondDoesNot)
{
    std::vector<int16_t> first, again, later;
    runProgram([&] {
        reseedRandom();
        first = draws(1000, 50);
        // 200 ms stay within the same second, while the further 1000 ms below must reach the next.
        pc::delay(200);
        reseedRandom();
        again = draws(1000, 50);
        pc::delay(1000);
        reseedRandom();
        later = draws(1000, 50);
    });
    EXPECT_EQ(first, again);
    EXPECT_NE(first, later);
    // Fifty draws from 1000 values repeat a few; more than 40 different ones rule out a stuck
    // generator.
    EXPECT_GT(std::set<int16_t>(first.begin(), first.end()).size(), 40u);
}

TEST_F(Random, OnlyTheLowSixteenBitsOfTheCalendarSeed)
{
    // Calendar times 65536 seconds apart seed alike.
    TestHost laterHost(65536);
    pc::Machine laterMachine(laterHost);
    std::vector<int16_t> atZero, atLater;
    runProgram([&] {
        reseedRandom();
        atZero = draws(30000, 20);
    });
    laterMachine.run([&] {
        reseedRandom();
        atLater = draws(30000, 20);
        return 0;
    });
    EXPECT_EQ(atZero, atLater);
}

}  // namespace
}  // namespace tangleroo::testing
