// The program's two files when they are odd: there but unreadable, not regular files, left
// over from a killed save, or on a disk that refuses the save. Each case runs the built
// program in a directory of its own; where file modes must hold, as the ordinary user
// "nobody" (through setpriv) when the tests run as root, and where a whole file system must
// be full or read-only, on a small tmpfs in a user namespace of its own (through unshare).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_layout.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"

namespace tangleroo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 4321;
using testing::readFile;
using testing::writeFile;

std::string listOfScores(uint32_t best)
{
    HighScoreTable table{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        std::snprintf(table.names[i], sizeof table.names[i], "P%02d", i);
        table.scores[i] = i == 0 ? best : 0;
        table.levels[i] = 1;
        std::snprintf(table.dates[i], sizeof table.dates[i], " 1/ 2/03");
    }
    const HighScoreBytes bytes = encodeHighScores(table);
    return {bytes.begin(), bytes.end()};
}

bool runningAsRoot() { return ::geteuid() == 0; }

// Whether this machine lets an ordinary process mount a tmpfs in a namespace of its own.
bool userNamespacesWork()
{
    static const bool work =
        testing::runProcess(
            {.args = {"unshare", "-rm", "sh", "-c", "mount -t tmpfs none /mnt"}, .directory = {}, .environment = {}})
            .status == 0;
    return work;
}

enum class Runner {
    Plain,       // as whoever runs the tests
    Ordinary,    // as nobody when the tests run as root
    FullDisk,    // on a tmpfs with no space left
    ReadOnlyFs,  // on a tmpfs mounted read-only
};

struct Outcome {
    int status = -1;  // -1: stopped, or ended by a signal
    std::string out;
    std::string err;
};

// A directory with the title picture in `run/`; the program's output and the script beside it.
class RunDirectory {
public:
    RunDirectory()
    {
        fs::create_directory(run());
        fs::copy_file(TANGLEROO_TITLE_PICTURE, run() / "tangl102.pic");
    }

    fs::path run() const { return root_ / "run"; }
    // Where a run on a tmpfs leaves its "tangl.dat", for the tmpfs goes with the run.
    fs::path run(const std::string& name) const { return mounted_ ? root_ / ("after-" + name) : run() / name; }

    Outcome start(const std::string& script, Runner runner)
    {
        writeFile(root_ / "script.txt", script);
        std::vector<std::string> args;
        if (runner == Runner::Ordinary && runningAsRoot()) {
            for (const auto& entry : fs::directory_iterator(root_.path())) chownTree(entry.path());
            ::chown(root_.path().c_str(), kNobody, kNobody);
            args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        }
        if (runner == Runner::FullDisk || runner == Runner::ReadOnlyFs) {
            mounted_ = true;
            fs::rename(run(), root_ / "stage");
            fs::create_directory(run());
            // The tmpfs takes the stage's files; the disk is then filled to the last block, or
            // remounted read-only. What the run left is copied out before the tmpfs goes.
            const std::string prepare = runner == Runner::FullDisk
                                            ? "dd if=/dev/zero of=filler bs=1k 2>/dev/null; sync; "
                                            : "mount -o remount,ro . && ";
            const std::string shell = "mount -t tmpfs -o size=256k tmpfs run && cp -a stage/. run/ && cd run && " +
                                      prepare + "\"$@\"; status=$?; cp tangl.dat ../after-tangl.dat; exit $status";
            args = {"unshare", "-rm", "sh", "-c", shell, "sh"};
        }
        args.insert(args.end(), {TANGLEROO_EXECUTABLE, "--headless", (root_ / "script.txt").string(), "--epoch",
                                 "1951646400", "--max-ms", "600000"});
        return execute(args, mounted_ ? root_.path() : run());
    }

private:
    static void chownTree(const fs::path& path)
    {
        // A file the case gave to someone else stays theirs.
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && status.st_uid == ::geteuid()) {
            ::lchown(path.c_str(), kNobody, kNobody);
        }
        if (fs::is_directory(fs::symlink_status(path))) {
            for (const auto& entry : fs::directory_iterator(path)) chownTree(entry.path());
        }
    }

    static Outcome execute(const std::vector<std::string>& args, const fs::path& directory)
    {
        // A run that has not ended by the deadline has hung on a file: it is killed, and its
        // status fails the case.
        testing::ProcessResult result = testing::runProcess({.args = args, .directory = directory, .environment = {}});
        return {result.status, std::move(result.output), std::move(result.errors)};
    }

    testing::ScratchDirectory root_{"tangleroo-odd-files"};
    bool mounted_ = false;
};

// ---- At start --------------------------------------------------------------------------

struct StartCase {
    const char* name;
    Runner runner;
    bool needsRoot;  // to give a file to another user
    std::function<void(const fs::path&)> prepare;
    int status;
    const char* out;  // text the standard output holds, or ""
    const char* err;  // the whole standard error
    // After the run: "tangl.dat" as it must be ("" when the case does not care).
    std::string dataAfter;
};

const std::string kPlayersList = listOfScores(123456);

void mkfifoOrFail(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

TEST(OddFiles, AtStartOnlyAMissingListIsCreatedAndOddFilesNeverHang)
{
    const char* const unreadable = "Error: Unable to read data file \"tangl.dat\": Permission denied.\n";
    const char* const noPicture = "Error opening TANGL102.PIC";
    const StartCase cases[] = {
        {"list of mode 000", Runner::Ordinary, false,
         [](const fs::path& run) {
             writeFile(run / "tangl.dat", kPlayersList);
             fs::permissions(run / "tangl.dat", fs::perms::none);
         },
         1, "", unreadable, kPlayersList},
        {"list of another user's", Runner::Ordinary, true,
         [](const fs::path& run) {
             writeFile(run / "tangl.dat", kPlayersList);
             fs::permissions(run / "tangl.dat", fs::perms::owner_read | fs::perms::owner_write);
             ASSERT_EQ(::chown((run / "tangl.dat").c_str(), kSomeoneElse, kSomeoneElse), 0);
         },
         1, "", unreadable, kPlayersList},
        // The game's message, then where and why on a line of its own.
        {"list that is a directory", Runner::Plain, false,
         [](const fs::path& run) { fs::create_directory(run / "tangl.dat"); }, 1, "",
         "Error: Unable to create data file \"tangl.dat\".\n{run}/tangl.dat: Is a directory.\n", ""},
        {"list in a read-only directory", Runner::Ordinary, false,
         [](const fs::path& run) {
             fs::permissions(run, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         1, "", "Error: Unable to create data file \"tangl.dat\".\n{run}/tangl.new: Permission denied.\n", ""},
        {"list that is a FIFO", Runner::Plain, false, [](const fs::path& run) { mkfifoOrFail(run / "tangl.dat"); }, 0,
         "", "", "default"},
        {"picture that is a FIFO", Runner::Plain, false,
         [](const fs::path& run) {
             fs::remove(run / "tangl102.pic");
             mkfifoOrFail(run / "tangl102.pic");
         },
         1, noPicture, "", ""},
        {"picture that is a directory", Runner::Plain, false,
         [](const fs::path& run) {
             fs::remove(run / "tangl102.pic");
             fs::create_directory(run / "tangl102.pic");
         },
         1, noPicture, "", ""},
        {"picture of mode 000", Runner::Ordinary, false,
         [](const fs::path& run) { fs::permissions(run / "tangl102.pic", fs::perms::none); }, 1, noPicture, "", ""},
        {"a killed save's tangl.new", Runner::Plain, false,
         [](const fs::path& run) {
             writeFile(run / "tangl.dat", kPlayersList);
             writeFile(run / "tangl.new", kPlayersList.substr(0, 100));
         },
         0, "", "", kPlayersList},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !runningAsRoot()) {
            std::cout << "not run as root: skipped \"" << c.name << "\"\n";
            continue;
        }
        RunDirectory dir;
        c.prepare(dir.run());
        const Outcome outcome = dir.start("wait 1500\n", c.runner);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
        std::string err = c.err;
        if (const auto at = err.find("{run}"); at != std::string::npos) err.replace(at, 5, dir.run().string());
        EXPECT_EQ(outcome.err, err);
        const std::string data = c.dataAfter;
        if (data == "default") {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.run() / "tangl.dat")));
            EXPECT_EQ(fs::file_size(dir.run() / "tangl.dat"), 380u);
        } else if (!data.empty()) {
            ::chmod((dir.run() / "tangl.dat").c_str(), 0600);
            EXPECT_EQ(readFile(dir.run() / "tangl.dat"), data);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.run() / "tangl.new")));
    }
}

TEST(OddFiles, AnUnreadableListKeepsItsModeAndOwner)
{
    RunDirectory dir;
    writeFile(dir.run() / "tangl.dat", kPlayersList);
    fs::permissions(dir.run() / "tangl.dat", fs::perms::none);
    const Outcome outcome = dir.start("wait 1500\n", Runner::Ordinary);
    ASSERT_EQ(outcome.status, 1);
    struct stat after {};
    ASSERT_EQ(::stat((dir.run() / "tangl.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0u);
    EXPECT_EQ(after.st_size, 380);
    EXPECT_EQ(after.st_uid, runningAsRoot() ? kNobody : ::geteuid());
}

// ---- A failed save ----------------------------------------------------------------------

struct SaveCase {
    const char* name;
    Runner runner;
    std::function<void(const fs::path&)> prepare;
    const char* reason;
};

TEST(OddFiles, AFailedSaveSaysWhyKeepsTheOldFileAndTheListInMemory)
{
    // The short game scores above 0, so with a list of zeros but the first row it enters at
    // row 2; the player names it, Enter twice saves, Escape goes back to the menu, where the
    // list in memory must still hold the new row.
    const std::string script = readFile(testing::fixture("scores/short_game.script")) +
                               "type ZZZ\nkey enter\nkey enter\nwait 500\ndump list.json\nkey esc\nwait 1000\n"
                               "dump again.json\n";
    const std::string oldList = listOfScores(4000000000u);
    const SaveCase cases[] = {
        {"read-only directory", Runner::Ordinary,
         [](const fs::path& run) {
             fs::permissions(run, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         "Permission denied"},
        {"tangl.new that cannot be made", Runner::Plain,
         [](const fs::path& run) { fs::create_directories(run / "tangl.new" / "held"); },
         "\"tangl.new\" beside it is in the way (File exists); remove it, and the next save keeps this entry too"},
        {"full disk", Runner::FullDisk, [](const fs::path&) {}, "No space left on device"},
        {"read-only file system", Runner::ReadOnlyFs, [](const fs::path&) {}, "Read-only file system"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.runner == Runner::FullDisk || c.runner == Runner::ReadOnlyFs) && !userNamespacesWork()) {
            std::cout << "no user namespaces with tmpfs here: skipped \"" << c.name << "\"\n";
            continue;
        }
        RunDirectory dir;
        writeFile(dir.run() / "tangl.dat", oldList);
        c.prepare(dir.run());
        // The dumps go beside the run, where the program may always write.
        std::string besideTheRun;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            besideTheRun += (line.starts_with("dump ") ? "dump ../" + line.substr(5) : line) + "\n";
        }
        const Outcome outcome = dir.start(besideTheRun, c.runner);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, std::string("Error: Unable to save data file \"tangl.dat\": ") + c.reason +
                                   ". The list is kept until the program ends.\n");
        EXPECT_EQ(readFile(dir.run("tangl.dat")), oldList);
        const fs::path root = dir.run().parent_path();
        for (const char* name : {"list.json", "again.json"}) {
            const nlohmann::json dump = nlohmann::json::parse(readFile(root / name), nullptr, false);
            ASSERT_FALSE(dump.is_discarded()) << name;
            EXPECT_EQ(dump["game"]["highScores"]["names"][1], "ZZZ") << name;
        }
    }
}

}  // namespace
}  // namespace tangleroo
