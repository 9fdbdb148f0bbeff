// The built program started for play, as a user starts it, where it cannot open its window or
// is given options it does not know.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Result {
    int status = -1;
    std::string errors;
};

// Runs the program with `args`, its environment without the variables named in `unset`.
Result runProgram(const std::vector<std::string>& args, const std::vector<std::string>& unset,
                  const std::vector<std::string>& extra = {})
{
    const auto errorsFile = std::filesystem::temp_directory_path() / ("tangleroo-launch-" + std::to_string(getpid()));
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end()) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& arg : argv) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    Result result;
    if (posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorsFile);
    std::ostringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    std::filesystem::remove(errorsFile);
    return result;
}

TEST(WindowLauncher, WithoutADisplayItSaysWhatIsMissingAndThatHeadlessExists)
{
    const Result none = runProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.errors.find("no display"), std::string::npos) << none.errors;
    EXPECT_NE(none.errors.find("DISPLAY"), std::string::npos) << none.errors;
    EXPECT_NE(none.errors.find("--headless"), std::string::npos) << none.errors;

    // A display that is named but not there (no X server answers on display 9997).
    const Result absent = runProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"DISPLAY=:9997"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.errors.find("DISPLAY=:9997"), std::string::npos) << absent.errors;
    EXPECT_NE(absent.errors.find("--headless"), std::string::npos) << absent.errors;
}

TEST(WindowLauncher, UnknownOptionsGiveTheUsageAndStatusTwo)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frobnicate"}, {"--scale", "big"}, {"--sensitivity"}, {"picture.pic"}}) {
        const Result result = runProgram(args, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_NE(result.errors.find("usage: tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]"),
                  std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find("--headless SCRIPT"), std::string::npos) << result.errors;
    }
}

}  // namespace
