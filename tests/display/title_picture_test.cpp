// Loading the title picture at start: a missing file stops the program before anything
// else is touched; any file that opens is shown as far as it goes, and nothing it holds
// reaches past the picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tangleroo::testing {
namespace {

std::string run(uint16_t length, uint8_t index)
{
    return {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), static_cast<char>(index)};
}

// Starts the program with `picture` as tangl102.pic and shows the menu.
ScenarioRun showMenuWith(const std::string& picture)
{
    ScenarioOptions options;
    options.contents = {{"tangl102.pic", picture}};
    return runScenario("wait 1000\nscreenshot menu.png\nclick 40 188\nwait 500\nscreenshot options.png\n", options);
}

TEST(TitlePicture, AMissingFileEndsTheProgramInTextModeBeforeTheScoreFileIsTouched)
{
    const auto result = runScenario("wait 1000\ndump after.json\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.stdoutText, ::testing::HasSubstr("Error opening TANGL102.PIC"));
    EXPECT_FALSE(result.exists("after.json"));
    EXPECT_FALSE(result.exists("tangl.dat"));
}

TEST(TitlePicture, ShortDamagedAndOverlongFilesShowWhatTheyHoldAndTheMenuStillWorks)
{
    struct Span {
        std::size_t length;
        uint8_t index;
    };
    struct Case {
        const char* name;
        std::string file;
        std::vector<Span> shown;  // the screen from its first pixel; the rest is index 0
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"half, then one stray byte", run(32000, 5) + "x", {{32000, 5}}},
        {"half, then two stray bytes", run(32000, 5) + "xy", {{32000, 5}}},
        {"zero-length runs between", run(0, 7) + run(32000, 5) + run(0, 8) + run(32000, 9), {{32000, 5}, {32000, 9}}},
        {"one run of 65535", run(65535, 5), {{64000, 5}}},
        {"overlong",
         run(32000, 5) + run(31000, 9) + run(65535, 11) + run(500, 12),
         {{32000, 5}, {31000, 9}, {1000, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> expected;
        for (const Span& span : c.shown) expected.insert(expected.end(), span.length, span.index);
        expected.resize(64000, 0);

        const auto result = showMenuWith(c.file);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.screenshot("menu.png").pixels, expected);
        // The picture carries no buttons here, but their regions still answer.
        EXPECT_EQ(result.screenshot("options.png").at(319, 199), 101);
    }
}

}  // namespace
}  // namespace tangleroo::testing
