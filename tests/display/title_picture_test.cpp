// Loading the title picture at start: a missing file stops the program before anything
// else is touched; any file that opens is shown as far as it goes, and nothing it holds
// reaches past the picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// The game's own line stays as it was; the host adds, on a line of its own, every place it
// looked in, in order.
TEST(TitlePicture, AMissingFileEndsTheProgramInTextModeBeforeTheScoreFileIsTouched)
{
    const auto result = runScenario("wait 1000\ndump after.json\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.stdoutText, ::testing::HasSubstr("Error opening TANGL102.PIC"));
    const std::string looked = "tangleroo: tangl102.pic is in neither the current directory (" +
                               std::filesystem::canonical(result.directory()).string() +
                               ") nor the installed data directory (/";
    EXPECT_THAT(result.stderrText, ::testing::StartsWith(looked));
    EXPECT_THAT(result.stderrText, ::testing::EndsWith("/tangleroo)\n"));
    EXPECT_EQ(std::count(result.stderrText.begin(), result.stderrText.end(), '\n'), 1) << result.stderrText;
    EXPECT_FALSE(result.exists("after.json"));
    EXPECT_FALSE(result.exists("tangl.dat"));
}

// Zero-length runs to the end of the file, as a sparse file of any size reads: a file over
// 1 MiB is refused before it is read, with the system's reason beside the game's message.
TEST(TitlePicture, AFileLargerThanAnyPictureIsRefusedAtOnceWithItsReason)
{
    const auto first = runScenario("wait 1000\nscreenshot menu.png\n", ScenarioOptions{{}, {{"tangl102.pic", ""}}, {}});
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    const std::filesystem::path picture = first.directory() / "tangl102.pic";
    const struct {
        std::uintmax_t size;
        bool shown;
    } cases[] = {{1u << 20, true}, {(1u << 20) + 1, false}, {std::uintmax_t{2} << 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::filesystem::resize_file(picture, c.size);
        std::filesystem::remove(first.directory() / "menu.png");
        const ProgramRun run = runTangleroo({"--headless", "../script.txt"}, first.directory());
        if (c.shown) {
            EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
            EXPECT_EQ(run.stderrText, "");
            EXPECT_EQ(readScreenshot(first.directory() / "menu.png").pixels, std::vector<uint8_t>(64000, 0));
            continue;
        }
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("Error opening TANGL102.PIC"));
        EXPECT_EQ(run.stderrText,
                  "Error: Unable to read picture file \"tangl102.pic\": File too large (larger than 1 MiB).\n");
        EXPECT_FALSE(std::filesystem::exists(first.directory() / "menu.png"));
    }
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
