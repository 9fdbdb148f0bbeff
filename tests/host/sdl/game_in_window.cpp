#include "game_in_window.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/sdl/picture_layout.h"
#include "support/scenario.h"
#include "support/temporary_directory.h"

namespace tangleroo::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

}  // namespace

GameInWindow::GameInWindow(const XSession& x, const std::vector<std::string>& args, const std::string& settings)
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

GameInWindow::~GameInWindow()
{
    if (child_ > 0 && status_ < 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    fs::remove_all(root_);
}

std::string GameInWindow::settings() const { return readWhole(configFile()); }

std::string GameInWindow::errors() const { return readWhole(root_ / "stderr.txt"); }

int GameInWindow::wait(std::chrono::milliseconds timeout)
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

bool GameInWindow::settingsHold(const std::string& line) const
{
    for (int i = 0; i < 100; ++i) {
        if (settings().find(line + "\n") != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

bool GameInWindow::said(const std::string& text, std::chrono::milliseconds timeout) const
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (errors().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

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

}  // namespace tangleroo::testing
