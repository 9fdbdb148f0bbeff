#include "host/sdl/command_line.h"

#include <gtest/gtest.h>

namespace {

using host::sdl::parseCommandLine;

TEST(WindowCommandLine, TakesTheWindowsOptions)
{
    const auto none = parseCommandLine({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->fullscreen);
    EXPECT_EQ(none.options->scale, 0);
    EXPECT_EQ(none.options->sensitivity, 1.0);
    EXPECT_FALSE(none.options->mute);

    const auto all = parseCommandLine({"--mute", "--scale", "4", "--sensitivity", "0.5", "--fullscreen"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_TRUE(all.options->fullscreen);
    EXPECT_EQ(all.options->scale, 4);
    EXPECT_EQ(all.options->sensitivity, 0.5);
    EXPECT_TRUE(all.options->mute);

    EXPECT_EQ(none.options->pad.sensitivity, 1.0);
    EXPECT_EQ(none.options->pad.deadZone, 0.2);
    EXPECT_FALSE(none.options->pad.invertY);
    const auto pad = parseCommandLine({"--pad-sensitivity", "2.5", "--pad-invert-y", "--pad-dead-zone", "0"});
    ASSERT_TRUE(pad.options) << pad.error;
    EXPECT_EQ(pad.options->pad.sensitivity, 2.5);
    EXPECT_EQ(pad.options->pad.deadZone, 0.0);
    EXPECT_TRUE(pad.options->pad.invertY);
}

TEST(WindowCommandLine, NamesWhatIsWrong)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--scale"}, "--scale needs a whole number from 2 to 16"},
        {{"--scale", "1"}, "--scale needs a whole number from 2 to 16"},
        {{"--scale", "3x"}, "--scale needs a whole number from 2 to 16"},
        {{"--scale", "17"}, "--scale needs a whole number from 2 to 16"},
        {{"--sensitivity", "fast"}, "--sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "0"}, "--sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "nan"}, "--sensitivity needs a number from 0.05 to 20"},
        {{"--pad-sensitivity", "0.05"}, "--pad-sensitivity needs a number from 0.1 to 10"},
        {{"--pad-sensitivity", "inf"}, "--pad-sensitivity needs a number from 0.1 to 10"},
        {{"--pad-dead-zone"}, "--pad-dead-zone needs a number from 0 to 0.9"},
        {{"--pad-dead-zone", "-0.1"}, "--pad-dead-zone needs a number from 0 to 0.9"},
        {{"--pad-dead-zone", "1"}, "--pad-dead-zone needs a number from 0 to 0.9"},
        {{"--window"}, "unknown option '--window'"},
        {{"game.dat"}, "unexpected argument 'game.dat'"},
    };
    for (const auto& [args, error] : cases) {
        const auto result = parseCommandLine(args);
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_EQ(result.error, error);
    }
}

}  // namespace
