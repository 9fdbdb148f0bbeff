// A full screen that the desktop does not grant (the test's Xvfb has no window manager)
// leaves the window's saved size as it was: the next start opens as the player left it.
#include <gtest/gtest.h>

#include <string>

#include "game_in_window.h"
#include "host/sdl/window_pictures.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

using tangleroo::testing::GameInWindow;
using tangleroo::testing::kPatience;
using tangleroo::testing::showsWholeTitle;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

TEST(WindowRefusedFullScreen, LeavesTheSavedWindowSizeAsItWas)
{
    XSession x;
    GameInWindow game(x, {"--mute"}, "window = 700x525\n");
    const auto started = x.waitForWindow("Tangleroo", kPatience, showsWholeTitle);
    ASSERT_TRUE(started) << started.trouble << "\n" << game.errors();
    const XWindow window = started.window;
    x.tap("Return", {"Alt_L"});
    ASSERT_TRUE(game.said("did not give the window full screen")) << game.errors();
    // What the refusal did to the window reaches the program before the request to close.
    x.requestClose(window);
    ASSERT_EQ(game.wait(), 0) << game.errors();
    EXPECT_EQ(game.settings().find("window = "), game.settings().rfind("window = ")) << game.settings();
    EXPECT_NE(game.settings().find("window = 700x525\n"), std::string::npos) << game.settings();
}

}  // namespace
