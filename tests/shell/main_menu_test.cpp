// The main menu end to end: the title picture under the title palette, four buttons that
// answer only strictly inside their borders and only to a press and release in the same
// button, and Escape leaving the program exactly as QUIT does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "shell/menu_scenarios.h"

namespace tangleroo::testing {
namespace {

constexpr int kTop = 176;
constexpr int kBottom = 199;

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// Clicks on every border column and row of the button whose column starts at `left`: both
// border columns at three heights, both border rows at three places, and the corners.
std::string borderClicks(int left)
{
    const int right = left + 79;
    std::string script;
    for (const int y : {kTop, kTop + 1, 188, kBottom - 1, kBottom}) {
        script += click(left, y) + click(right, y);
    }
    for (const int x : {left + 1, left + 40, right - 1}) {
        script += click(x, kTop) + click(x, kBottom);
    }
    return script;
}

TEST(MainMenu, ShowsTheTitlePictureUnderTheTitlePaletteWithTheCursorShown)
{
    const auto run = runWithTitlePicture("wait 1000\nscreenshot menu.png\ndump menu.json\n");
    const auto dump = run.dump("menu.json");
    EXPECT_EQ(dump["videoMode"], 0x13);
    EXPECT_EQ(dump["dac"], titlePaletteDac());
    EXPECT_TRUE(dump["mouse"]["shown"]);
    EXPECT_TRUE(showsTitlePicture(run.screenshot("menu.png")));
}

// The picture's buttons must sit where the regions answer: a dark frame exactly on the
// border rows and columns that choose nothing, a face on every pixel that does.
TEST(MainMenu, ThePicturesButtonFramesLieExactlyOnTheBordersThatChooseNothing)
{
    const auto& picture = titlePicturePixels();
    auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * 320 + x]; };
    for (int left = 0; left < 320; left += 80) {
        SCOPED_TRACE(left);
        for (int y = kTop; y <= kBottom; ++y) {
            EXPECT_EQ(at(left, y), 0);
            EXPECT_EQ(at(left + 79, y), 0);
        }
        for (int x = left; x < left + 80; ++x) {
            EXPECT_EQ(at(x, kTop), 0);
            EXPECT_EQ(at(x, kBottom), 0);
        }
        for (int y = kTop + 1; y < kBottom; ++y) {
            EXPECT_NE(at(left + 1, y), 0);
            EXPECT_NE(at(left + 78, y), 0);
        }
    }
}

// For each button: its border clicks choose nothing (the screen is still the menu's), then a
// click on its innermost corner pixels carries out its choice.
TEST(MainMenu, EachButtonAnswersOnlyStrictlyInsideItsBorder)
{
    struct Button {
        const char* name;
        int left;
    };
    const Button buttons[] = {{"OPTIONS", 0}, {"PLAY", 80}, {"HIGH SCORES", 160}, {"QUIT", 240}};
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        const int inside = button.left + 1;
        const auto run =
            runWithTitlePicture("wait 1000\n" + borderClicks(button.left) +
                                "wait 100\nscreenshot borders.png\ndump borders.json\n" + click(inside, kTop + 1) +
                                "wait 1500\ndump chosen.json\n"
                                "screenshot chosen.png\n");
        EXPECT_TRUE(showsTitlePicture(run.screenshot("borders.png")));
        EXPECT_EQ(run.dump("borders.json")["game"]["frames"], 0);

        if (button.left == 240) {
            // QUIT ends the program with the credits: nothing after the click ran.
            EXPECT_FALSE(run.exists("chosen.json"));
            EXPECT_THAT(run.stdoutText, ::testing::HasSubstr("T a n g l e r o o"));
            continue;
        }
        const auto chosen = run.dump("chosen.json");
        if (button.left == 0) {
            EXPECT_EQ(run.screenshot("chosen.png").at(319, 199), 101);  // the options screen's fill
        } else if (button.left == 80) {
            EXPECT_GT(chosen["game"]["frames"], 0);
        } else {
            EXPECT_EQ(chosen["videoMode"], 1);  // the high-score list's 40 x 25 text mode
        }
    }
}

TEST(MainMenu, APressInOneButtonAndAReleaseInAnotherChoosesNothing)
{
    const auto run = runWithTitlePicture(
        "wait 1000\n"
        // OPTIONS to PLAY, PLAY to QUIT, HIGH SCORES out above the buttons, QUIT onto a border.
        "move 40 188\npress left\nwait 30\nmove 120 188\nrelease left\nwait 30\n"
        "press left\nwait 30\nmove 280 188\nrelease left\nwait 30\n"
        "move 200 188\npress left\nwait 30\nmove 200 150\nrelease left\nwait 30\n"
        "move 280 188\npress left\nwait 30\nmove 240 188\nrelease left\nwait 30\n"
        // Clicks above the buttons do nothing either.
        "click 40 175\nclick 160 100\nclick 300 0\n"
        "wait 100\nscreenshot still.png\n"
        // The menu is still waiting, and a whole click inside a button counts.
        "click 40 188\nwait 1000\nscreenshot options.png\n");
    EXPECT_TRUE(showsTitlePicture(run.screenshot("still.png")));
    EXPECT_EQ(run.screenshot("options.png").at(319, 199), 101);
}

TEST(MainMenu, EscapeEndsTheProgramExactlyAsQuitDoes)
{
    const auto escape = runWithTitlePicture("wait 1000\nkey esc\nwait 1000\ndump after.json\n");
    const auto quit = runWithTitlePicture("wait 1000\nclick 280 188\nwait 1000\ndump after.json\n");
    EXPECT_EQ(escape.exitStatus, 0);
    EXPECT_FALSE(escape.exists("after.json"));
    EXPECT_THAT(escape.stdoutText, ::testing::HasSubstr("T a n g l e r o o"));
    EXPECT_EQ(escape.stdoutText, quit.stdoutText);
    EXPECT_EQ(escape.exitStatus, quit.exitStatus);
    EXPECT_FALSE(quit.exists("after.json"));
}

TEST(MainMenu, OtherKeysAreIgnored)
{
    const auto run = runWithTitlePicture(
        "wait 1000\nkey a\nkey enter\nkey space\nkey f1\nwait 200\n"
        "screenshot menu.png\ndump menu.json\n");
    EXPECT_TRUE(showsTitlePicture(run.screenshot("menu.png")));
    EXPECT_TRUE(run.dump("menu.json")["mouse"]["shown"]);
}

TEST(MainMenu, IsShownAgainAfterTheOptionsScreen)
{
    const auto run = runWithTitlePicture(
        "wait 1000\nclick 40 188\nwait 500\nclick 30 188\nwait 500\n"
        "screenshot menu.png\ndump menu.json\n");
    EXPECT_TRUE(showsTitlePicture(run.screenshot("menu.png")));
    EXPECT_EQ(run.dump("menu.json")["dac"], titlePaletteDac());
}

}  // namespace
}  // namespace tangleroo::testing
