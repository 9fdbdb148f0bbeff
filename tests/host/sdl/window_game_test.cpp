// The built program in a window on the test's own Xvfb, which has no window manager: full
// screen that is never granted still shows the whole title, and the settings file decides
// how the window starts and keeps what the player changes with a key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game_in_window.h"
#include "host/sdl/window_pictures.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

using Game = tangleroo::testing::GameInWindow;
using tangleroo::testing::Capture;
using tangleroo::testing::kPatience;
using tangleroo::testing::showsWholeTitle;
using tangleroo::testing::waitUntil;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

TEST(WindowGame, FullScreenThatIsNotGrantedStillShowsTheWholeTitle)
{
    XSession x;
    for (const bool fromCommandLine : {true, false}) {
        SCOPED_TRACE(fromCommandLine ? "--fullscreen" : "Alt+Enter");
        Game game(x, fromCommandLine ? std::vector<std::string>{"--mute", "--fullscreen"}
                                     : std::vector<std::string>{"--mute"});
        const auto started = x.waitForWindow("Tangleroo", kPatience, showsWholeTitle);
        ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
        const XWindow window = started.window;
        for (int press = 0; press < 2; ++press) {
            // A refused full screen maps the window anew, and with no window manager the
            // keyboard's focus may not come back to it by itself.
            ASSERT_TRUE(x.focusWhenViewable(window, kPatience));
            const size_t refused = game.fullScreenRefusals();
            x.tap("Return", {"Alt_L"});
            EXPECT_TRUE(waitUntil([&] { return game.fullScreenRefusals() > refused; }))
                << "after Alt+Enter " << press << ": " << game.errors();
            EXPECT_TRUE(x.focusWhenViewable(window, kPatience));
            EXPECT_TRUE(showsWholeTitle(x.captureUntil(window, showsWholeTitle, kPatience)))
                << "after Alt+Enter " << press;
        }
        x.requestClose(window);
        EXPECT_EQ(game.wait(), 0);
    }
}

TEST(WindowGame, StartsAsTheSettingsSayAndKeepsWhatTheKeysChange)
{
    XSession x;
    {
        Game game(x, {}, "# my own line\nwindow = 700x525\nvolume = 50\nmute = yes\nsensitivity = fast\n");
        const auto started = x.waitForWindow("Tangleroo", kPatience, showsWholeTitle);
        ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
        const XWindow window = started.window;
        const Capture& shot = started.first;
        EXPECT_EQ(shot.width, 700);
        EXPECT_EQ(shot.height, 525);
        EXPECT_NE(game.errors().find("line 5: sensitivity takes a number from 0.05 to 20"), std::string::npos)
            << game.errors();
        x.tap("F7", {"Control_L"});
        EXPECT_TRUE(game.settingsHold("volume = 40")) << game.settings();
        x.tap("F9", {"Control_L"});
        EXPECT_TRUE(game.settingsHold("mute = no")) << game.settings();
        x.resize(window, 800, 600);
        x.captureUntil(
            window, [](const Capture& c) { return c.width == 800 && showsWholeTitle(c); }, kPatience);
        x.requestClose(window);
        EXPECT_EQ(game.wait(), 0);
        EXPECT_EQ(game.settings(), "# my own line\nwindow = 800x600\nvolume = 40\nmute = no\nsensitivity = fast\n");
    }
    {
        // The command line wins for its run and is not written back; the key's change is.
        Game game(x, {"--scale", "2", "--mute"}, "window = 700x525\nvolume = 40\n");
        const auto started = x.waitForWindow("Tangleroo", kPatience, showsWholeTitle);
        ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
        const XWindow window = started.window;
        const Capture& shot = started.first;
        EXPECT_EQ(shot.width, 640);
        x.tap("F8", {"Control_L"});
        EXPECT_TRUE(game.settingsHold("volume = 50")) << game.settings();
        x.requestClose(window);
        EXPECT_EQ(game.wait(), 0);
        EXPECT_EQ(game.settings(), "window = 700x525\nvolume = 50\n");
    }
}

}  // namespace
