// The built program in a window on the test's own Xvfb, which has no window manager: full
// screen that is never granted still shows the whole title, and the settings file decides
// how the window starts and keeps what the player changes with a key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/picture_layout.h"
#include "support/scenario.h"
#include "support/temporary_directory.h"
#include "support/window/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tangleroo::testing::Capture;
using tangleroo::testing::Screenshot;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program started as a player starts it, in a directory that holds the title picture,
// with settings and data directories of its own.
class Game {
public:
    Game(const XSession& x, const std::vector<std::string>& args, const std::string& settings = {})
        : root_(tangleroo::testing::makeTemporaryDirectory("tangleroo-game"))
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
        child_ = fork();
        if (child_ == 0) {
            std::freopen("/dev/null", "r", stdin);
            std::freopen((root_ / "stdout.txt").c_str(), "w", stdout);
            std::freopen((root_ / "stderr.txt").c_str(), "w", stderr);
            if (chdir((root_ / "run").c_str()) != 0) _exit(126);
            setenv("DISPLAY", x.displayName().c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
            setenv("LSAN_OPTIONS", ("suppressions=" + (root_ / "leaks.supp").string()).c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            std::vector<char*> pointers;
            for (std::string& arg : argv) pointers.push_back(arg.data());
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            _exit(127);
        }
    }
    ~Game()
    {
        if (child_ > 0 && status_ < 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        fs::remove_all(root_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    fs::path configFile() const { return root_ / "config" / "tangleroo" / "tangleroo.conf"; }
    std::string settings() const { return readWhole(configFile()); }
    std::string errors() const { return readWhole(root_ / "stderr.txt"); }

    int wait(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (status_ < 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

    // Waits until the settings file holds `line`.
    bool settingsHold(const std::string& line) const
    {
        for (int i = 0; i < 100; ++i) {
            if (settings().find(line + "\n") != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

private:
    fs::path root_;
    pid_t child_ = -1;
    int status_ = -1;
};

// The title as the headless host shows it.
const Screenshot& title()
{
    static const Screenshot shot = [] {
        const auto run = tangleroo::testing::runScenario(
            "wait 1500\nscreenshot title.png\n", {.files = {TANGLEROO_TITLE_PICTURE}, .contents = {}, .args = {}});
        return run.screenshot("title.png");
    }();
    return shot;
}

// Whether the window shows the whole title: the centre of every pixel of the picture, laid
// out in the window's real size, has the title's colour. The mouse arrow covers a few.
bool showsWholeTitle(const Capture& shot)
{
    if (shot.width == 0) return false;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    const Screenshot& expected = title();
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int wx = rect.x + (2 * x + 1) * rect.width / (2 * expected.width);
            const int wy = rect.y + (2 * y + 1) * rect.height / (2 * expected.height);
            if (shot.at(wx, wy) != expected.rgb(x, y)) ++wrong;
        }
    }
    return wrong < expected.width * expected.height / 100;
}

TEST(WindowGame, FullScreenThatIsNotGrantedStillShowsTheWholeTitle)
{
    XSession x;
    for (const bool fromCommandLine : {true, false}) {
        SCOPED_TRACE(fromCommandLine ? "--fullscreen" : "Alt+Enter");
        Game game(x, fromCommandLine ? std::vector<std::string>{"--mute", "--fullscreen"}
                                     : std::vector<std::string>{"--mute"});
        const XWindow window = x.findWindow("Tangleroo", 10s);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        EXPECT_TRUE(showsWholeTitle(x.captureUntil(window, showsWholeTitle, 10s)));
        for (int press = 0; press < 2; ++press) {
            // A refused full screen maps the window anew, and with no window manager the
            // keyboard's focus may not come back to it by itself.
            x.focus(window);
            x.tap("Return", {"Alt_L"});
            std::this_thread::sleep_for(500ms);
            EXPECT_TRUE(showsWholeTitle(x.captureUntil(window, showsWholeTitle, 5s))) << "after Alt+Enter " << press;
        }
        EXPECT_NE(game.errors().find("full screen"), std::string::npos) << game.errors();
        x.requestClose(window);
        EXPECT_EQ(game.wait(5s), 0);
    }
}

TEST(WindowGame, StartsAsTheSettingsSayAndKeepsWhatTheKeysChange)
{
    XSession x;
    {
        Game game(x, {}, "# my own line\nwindow = 700x525\nvolume = 50\nmute = yes\nsensitivity = fast\n");
        const XWindow window = x.findWindow("Tangleroo", 10s);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        const Capture shot = x.captureUntil(window, showsWholeTitle, 10s);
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
            window, [](const Capture& c) { return c.width == 800 && showsWholeTitle(c); }, 5s);
        x.requestClose(window);
        EXPECT_EQ(game.wait(5s), 0);
        EXPECT_EQ(game.settings(), "# my own line\nwindow = 800x600\nvolume = 40\nmute = no\nsensitivity = fast\n");
    }
    {
        // The command line wins for its run and is not written back; the key's change is.
        Game game(x, {"--scale", "2", "--mute"}, "window = 700x525\nvolume = 40\n");
        const XWindow window = x.findWindow("Tangleroo", 10s);
        ASSERT_NE(window, 0u) << game.errors();
        x.focus(window);
        const Capture shot = x.captureUntil(window, showsWholeTitle, 10s);
        EXPECT_EQ(shot.width, 640);
        x.tap("F8", {"Control_L"});
        EXPECT_TRUE(game.settingsHold("volume = 50")) << game.settings();
        x.requestClose(window);
        EXPECT_EQ(game.wait(5s), 0);
        EXPECT_EQ(game.settings(), "window = 700x525\nvolume = 50\n");
    }
}

}  // namespace
