// The built program in a window on the test's own Xvfb, which has no window manager: full
// screen that is never granted still shows the whole title, and the settings file decides
// how the window starts and keeps what the player changes with a key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/window_pictures.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scratch_directory.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

namespace fs = std::filesystem;
using tangleroo::testing::Capture;
using tangleroo::testing::kPatience;
using tangleroo::testing::readFile;
using tangleroo::testing::showsWholeTitle;
using tangleroo::testing::waitUntil;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

// The program started as a player starts it, in a directory that holds the title picture,
// with settings and data directories of its own.
class Game {
public:
    Game(const XSession& x, const std::vector<std::string>& args, const std::string& settings = {})
    {
        fs::create_directories(root_ / "run");
        fs::create_directories(configFile().parent_path());
        fs::copy_file(TANGLEROO_TITLE_PICTURE, root_ / "run" / "tangl102.pic");
        if (!settings.empty()) std::ofstream(configFile()) << settings;
        // Under the sanitizers: the desktop's message bus library, loaded by SDL, keeps a
        // buffer to the end that is none of the program's leaks.
        std::ofstream(root_ / "leaks.supp") << "leak:libdbus-1.so\n";
        std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        process_ = std::make_unique<tangleroo::testing::Process>(tangleroo::testing::ProcessSetup{
            .args = argv,
            .directory = root_ / "run",
            .environment = {{"DISPLAY", x.displayName()},
                            {"XDG_CONFIG_HOME", (root_ / "config").string()},
                            {"XDG_DATA_HOME", (root_ / "data").string()},
                            {"LSAN_OPTIONS", "suppressions=" + (root_ / "leaks.supp").string()},
                            {"WAYLAND_DISPLAY", ""},
                            {"SDL_VIDEODRIVER", ""}}});
    }

    fs::path configFile() const { return root_ / "config" / "tangleroo" / "tangleroo.conf"; }
    std::string settings() const { return readFile(configFile()); }
    std::string errors() const { return process_->errors(); }
    int wait() { return process_->wait(); }

    // Waits until the settings file holds `line`.
    bool settingsHold(const std::string& line) const
    {
        return waitUntil([&] { return settings().find(line + "\n") != std::string::npos; });
    }

    // How many times the window has said that full screen was refused.
    size_t fullScreenRefusals() const
    {
        const std::string text = errors();
        size_t count = 0;
        for (size_t at = text.find("full screen"); at != std::string::npos; at = text.find("full screen", at + 1)) {
            ++count;
        }
        return count;
    }

private:
    tangleroo::testing::ScratchDirectory root_{"tangleroo-game"};
    std::unique_ptr<tangleroo::testing::Process> process_;
};

TEST(WindowGame, FullScreenThatIsNotGrantedStillShowsTheWholeTitle)
{
    XSession x;
    for (const bool fromCommandLine : {true, false}) {
        SCOPED_TRACE(fromCommandLine ? "--fullscreen" : "Alt+Enter");
        Game game(x, fromCommandLine ? std::vector<std::string>{"--mute", "--fullscreen"}
                                     : std::vector<std::string>{"--mute"});
        const XWindow window = x.findWindow("Tangleroo", kPatience);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        EXPECT_TRUE(showsWholeTitle(x.captureUntil(window, showsWholeTitle, kPatience)));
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
        const XWindow window = x.findWindow("Tangleroo", kPatience);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        const Capture shot = x.captureUntil(window, showsWholeTitle, kPatience);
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
        const XWindow window = x.findWindow("Tangleroo", kPatience);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        const Capture shot = x.captureUntil(window, showsWholeTitle, kPatience);
        EXPECT_EQ(shot.width, 640);
        x.tap("F8", {"Control_L"});
        EXPECT_TRUE(game.settingsHold("volume = 50")) << game.settings();
        x.requestClose(window);
        EXPECT_EQ(game.wait(), 0);
        EXPECT_EQ(game.settings(), "window = 700x525\nvolume = 50\n");
    }
}

}  // namespace
