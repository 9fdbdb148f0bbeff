/*
 * Runs a program under test as a separate process and drives it from outside, by X pointer input.
 * Construction prepares a private directory and environment, spawns the program there, then waits
 * in turn for its window, its picture and its focus. The size of that first picture is kept and
 * turns picture pixels into window pixels for later clicks, so the window must not be resized in
 * between. The game start is a chain of such clicks. The processor time is a running total read
 * from /proc, so a cost is the difference of two readings.
 */
#include "spawned_window.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/sdl/picture_layout.h"

extern char** environ;

namespace tangleroo::bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The title picture rather than the text screen before it, whose cursor alone is not black.
bool showsAPicture(const testing::Capture& shot)
{
    size_t lit = 0;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
        lit += (shot.rgb[i] | shot.rgb[i + 1] | shot.rgb[i + 2]) != 0 ? 1 : 0;
    }
    // More than a tenth of the pixels must be lit: at 1280 x 800, over 102,400 of 1,024,000.
    return shot.width > 0 && lit * 10 > static_cast<size_t>(shot.width) * shot.height;
}

}  // namespace

std::vector<ProgramUnderTest> programsUnderTest()
{
    const char* current = std::getenv("TANGLEROO_PROGRAM");
    // A variable that is set but empty counts as unset, here and for the baseline.
    std::vector<ProgramUnderTest> programs = {
        {"current", current != nullptr && *current != '\0' ? current : TANGLEROO_EXECUTABLE}};
    if (const char* baseline = std::getenv("TANGLEROO_BASELINE"); baseline != nullptr && *baseline != '\0') {
        programs.push_back({"baseline", baseline});
    }
    return programs;
}

SpawnedWindow::SpawnedWindow(testing::XSession& x, const std::string& program, const std::vector<std::string>& args)
    : x_(x)
{
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own that can be
    // changed.
    std::string pattern = (fs::temp_directory_path() / "tangleroo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    directory_ = pattern;
    fs::copy_file(TANGLEROO_TITLE_PICTURE, directory_ / "tangl102.pic");

    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        // The inherited entries go first, since a name listed twice could still be read with its
        // old value.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XDG_", 0) != 0) environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + x.displayName());
    // The settings and the high scores of the run's own, never the user's.
    environment.push_back("XDG_CONFIG_HOME=" + (directory_ / "config").string());
    environment.push_back("XDG_DATA_HOME=" + (directory_ / "data").string());
    std::vector<char*> envp;
    // These pointers lead into the strings of `environment`, which must neither grow nor go before
    // the spawn.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvStrings = {program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Only the child changes directory; this process's current one stays as it was.
    posix_spawn_file_actions_addchdir_np(&actions, directory_.c_str());
    const int failed = posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        child_ = -1;
        throw std::runtime_error("cannot start " + program);
    }
    window_ = x.findWindow("Tangleroo", 20s);
    if (window_ == 0) throw std::runtime_error(program + " opened no window");
    const testing::Capture title = x.captureUntil(window_, showsAPicture, 20s);
    // The wait can end by its time limit too, so the last capture is tested again.
    if (!showsAPicture(title)) throw std::runtime_error(program + " showed no title picture");
    width_ = title.width;
    height_ = title.height;
    if (!x.focusWhenViewable(window_, 20s)) throw std::runtime_error(program + "'s window took no focus");
}

SpawnedWindow::~SpawnedWindow()
{
    if (child_ > 0) {
        kill(child_, SIGTERM);
        int status = 0;
        // Waiting for the end reaps the child and keeps it from using the directory while that is
        // removed.
        waitpid(child_, &status, 0);
    }
    // With an error code the removal reports failure without throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void SpawnedWindow::windowPixel(int x, int y, int& windowX, int& windowY) const
{
    const host::sdl::Rect rect = host::sdl::pictureRect(width_, height_);
    // The middle of pixel x is (x + 1/2) / 320 of the width, in whole numbers (2x + 1) / 640: x =
    // 119 in a width of 1280 gives 239 * 1280 / 640 = 478.
    windowX = rect.x + (2 * x + 1) * rect.width / 640;
    windowY = rect.y + (2 * y + 1) * rect.height / 400;
}

void SpawnedWindow::click(int x, int y)
{
    int windowX = 0;
    int windowY = 0;
    windowPixel(x, y, windowX, windowY);
    x_.pointTo(window_, windowX, windowY);
    std::this_thread::sleep_for(200ms);
    x_.click(1);
    // Gives the program time to act on this click before a next one follows.
    std::this_thread::sleep_for(500ms);
}

void SpawnedWindow::startInvincibleGame()
{
    // Options, Invincible, back to the menu, Play: as the window's processor benchmark does.
    click(40, 187);
    click(60, 51);
    click(40, 188);
    click(119, 187);
    const auto end = std::chrono::steady_clock::now() + 20s;
    // The grabbed pointer is the sign that play has begun; it is looked for every 10 ms, for 20 s
    // at most.
    while (!x_.pointerGrabbed()) {
        if (std::chrono::steady_clock::now() > end) throw std::runtime_error("the game did not start");
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(1s);
}

double processCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const size_t close = text.rfind(')');
    // A process that is gone leaves the text empty and counts as 0.
    if (close == std::string::npos) return 0.0;
    // Skips the parenthesis and the space after it, so that reading begins at field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // Fields 3 to 13 come first; utime is the 14th and stime the 15th.
    for (int i = 3; i <= 13; ++i) fields >> field;
    fields >> user >> system;
    // Both times are in clock ticks: at 100 a second, 150 user and 100 system ticks make 2.5 s.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace tangleroo::bench
