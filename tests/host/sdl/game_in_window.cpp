/*
 * Starts the built program as a child process in a scratch directory and lets a test watch it from
 * outside, through its settings file and its standard error. The constructor lays down
 * directories, files, picture and settings before it starts the process, since the program may
 * read them as soon as it runs. The waiting methods look again and again until the wanted text is
 * there, and their result says whether it came.
 */
#include "game_in_window.h"

#include <fstream>

#include "support/files.h"
#include "support/wait.h"

namespace tangleroo::testing {

namespace fs = std::filesystem;

GameInWindow::GameInWindow(const XSession& x, const std::vector<std::string>& args, const std::string& settings,
                           const std::vector<std::pair<std::string, std::string>>& files)
{
    fs::create_directories(root_ / "run");
    fs::create_directories(configFile().parent_path());
    for (const auto& [path, bytes] : files) {
        fs::create_directories((root_ / path).parent_path());
        writeFile(root_ / path, bytes);
    }
    fs::copy_file(TANGLEROO_TITLE_PICTURE, root_ / "run" / "tangl102.pic");
    // An empty `settings` writes no file at all. The temporary stream closes at the end of the
    // statement, so the text is on disk before the program starts.
    if (!settings.empty()) std::ofstream(configFile()) << settings;
    // Under the sanitizers: the desktop's message bus library, loaded by SDL, keeps a
    // buffer to the end that is none of the program's leaks.
    std::ofstream(root_ / "leaks.supp") << "leak:libdbus-1.so\n";
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    process_ = std::make_unique<Process>(
        ProcessSetup{.args = argv,
                     .directory = root_ / "run",
                     .environment = {{"DISPLAY", x.displayName()},
                                     {"XDG_CONFIG_HOME", (root_ / "config").string()},
                                     {"XDG_DATA_HOME", (root_ / "data").string()},
                                     {"LSAN_OPTIONS", "suppressions=" + (root_ / "leaks.supp").string()},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"SDL_VIDEODRIVER", ""}}});
}

std::string GameInWindow::settings() const { return readFile(configFile()); }

bool GameInWindow::settingsHold(const std::string& line) const
{
    // The newline makes the match end where the line ends: "volume = 3" is not found in "volume =
    // 30".
    return waitUntil([&] { return settings().find(line + "\n") != std::string::npos; });
}

bool GameInWindow::said(const std::string& text) const
{
    return waitUntil([&] { return errors().find(text) != std::string::npos; });
}

size_t GameInWindow::fullScreenRefusals() const
{
    const std::string text = errors();
    size_t count = 0;
    // Counts through everything said since the start, so a test that wants new refusals compares
    // two counts.
    for (size_t at = text.find("full screen"); at != std::string::npos; at = text.find("full screen", at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace tangleroo::testing
