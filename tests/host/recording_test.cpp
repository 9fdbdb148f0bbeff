// Recording and replaying headless, end to end: a run recorded with --record replays to the
// same state with --verify, without touching the player's high-score file; a script can look
// into a recording at any PC time; a changed, cut or foreign recording is caught.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "pc/recording_format.h"
#include "support/files.h"
#include "support/scenario.h"

namespace tangleroo {
namespace {

using testing::fixture;
using ::testing::HasSubstr;
using testing::runScenario;
using testing::runTangleroo;
using testing::ScenarioOptions;
using testing::ScenarioRun;
namespace fs = std::filesystem;

using testing::readFile;
using testing::writeFile;

std::string longGame() { return readFile(fixture("recording/long_game.script")); }

// The long game recorded, with dumps along the way to compare a replay against.
ScenarioRun recordLongGame()
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "game.demo", "--epoch", "1951646400"};
    std::string script = longGame();
    // Dumps in the menu's waits for input, in the game and on the list; each before the
    // inputs of its moment, as a replay's script sees them.
    script.insert(script.find("click 40 188"), "wait 300\ndump menu.json\n");
    script.insert(script.find("release left\nkey esc"), "dump play.json\n");
    script.insert(script.find("type ABC"), "dump list.json\n");
    return runScenario(script, options);
}

TEST(Recording, ALongerGameReplaysToTheSameStateAndLeavesThePlayersFilesAlone)
{
    const ScenarioRun recorded = recordLongGame();
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    ASSERT_THAT(recorded.file("tangl.dat"), HasSubstr("ABC"));
    const fs::path demo = recorded.directory() / "game.demo";
    EXPECT_LT(fs::file_size(demo), 4096u);

    // Replayed beside a different high-score file, which must stay as it is.
    const std::string theirs(380, 'x');
    writeFile(recorded.directory() / "tangl.dat", theirs);
    const auto replayed = runTangleroo({"--headless", "--replay", "game.demo", "--verify"}, recorded.directory());
    EXPECT_EQ(replayed.exitStatus, 0) << replayed.stderrText;
    EXPECT_EQ(replayed.stdoutText, recorded.stdoutText);
    EXPECT_EQ(readFile(recorded.directory() / "tangl.dat"), theirs);

    // With no high-score file at all, none is made.
    fs::remove(recorded.directory() / "tangl.dat");
    const auto again = runTangleroo({"--headless", "--replay", "game.demo"}, recorded.directory());
    EXPECT_EQ(again.exitStatus, 0) << again.stderrText;
    EXPECT_FALSE(fs::exists(recorded.directory() / "tangl.dat"));
}

TEST(Recording, AScriptLooksIntoAReplayAtAnyPcTime)
{
    const ScenarioRun recorded = recordLongGame();
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    // The same PC times as the recording's dumps: 1.3 s into the menu, and where the game and
    // the list were dumped.
    const auto ms = [&](const char* name) { return recorded.dump(name)["ms"].get<uint64_t>(); };
    const uint64_t play = ms("play.json");
    const uint64_t list = ms("list.json");
    std::string script = "replay " + (recorded.directory() / "game.demo").string() +
                         "\nwait 1300\ndump menu.json\nwait " + std::to_string(play - 1300) +
                         "\ndump play.json\nwait " + std::to_string(list - play) + "\ndump list.json\n";
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    const ScenarioRun replayed = runScenario(script, options);
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.stderrText;
    for (const char* name : {"menu.json", "play.json", "list.json"}) {
        EXPECT_EQ(replayed.dump(name), recorded.dump(name)) << name;
    }
    EXPECT_FALSE(replayed.exists("tangl.dat"));
}

TEST(Recording, AChangedByteFailsTheCheckAndACutRecordingCannotBeChecked)
{
    const ScenarioRun recorded = recordLongGame();
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const std::string bytes = readFile(recorded.directory() / "game.demo");
    const fs::path dir = recorded.directory();

    // A key of the typed initials: the run goes on, to another state.
    std::string changed = bytes;
    const size_t initial =
        changed.find(std::string("B\0\x03"
                                 "C",
                                 4));
    ASSERT_NE(initial, std::string::npos);
    changed[initial] = 'D';
    writeFile(dir / "changed.demo", changed);
    const auto changedRun = runTangleroo({"--headless", "--replay", "changed.demo", "--verify"}, dir);
    EXPECT_EQ(changedRun.exitStatus, 1);
    EXPECT_THAT(changedRun.stderrText, HasSubstr("does not verify"));

    // Cut before the trailer, as a crash leaves it: it replays, but cannot be verified. The
    // trailer is 10 bytes after its first number, which takes one to three.
    bool cutFound = false;
    for (size_t trailer = 11; trailer <= 13 && !cutFound; ++trailer) {
        writeFile(dir / "cut.demo", bytes.substr(0, bytes.size() - trailer));
        const auto cutChecked = runTangleroo({"--headless", "--replay", "cut.demo", "--verify"}, dir);
        if (cutChecked.exitStatus == 2) continue;
        cutFound = true;
        EXPECT_EQ(cutChecked.exitStatus, 1);
        EXPECT_THAT(cutChecked.stderrText, HasSubstr("has no trailer"));
        const auto cut = runTangleroo({"--headless", "--replay", "cut.demo"}, dir);
        EXPECT_EQ(cut.exitStatus, 0) << cut.stderrText;
    }
    EXPECT_TRUE(cutFound);
}

TEST(Recording, BadFilesAndCommandLinesGiveStatusTwoAndNothingRuns)
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "game.demo"};
    const ScenarioRun recorded = runScenario("wait 2000\nclick 120 188\nwait 1000\n", options);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const fs::path dir = recorded.directory();
    const std::string bytes = readFile(dir / "game.demo");
    writeFile(dir / "cut.demo", bytes.substr(0, 20));
    writeFile(dir / "foreign.demo", "P3\n320 200\n");
    writeFile(dir / "late.demo", bytes.substr(0, 8) + '\x07' + bytes.substr(9));
    writeFile(dir / "wait_first.script", "wait 10\nreplay game.demo\n");
    writeFile(dir / "input_after.script", "replay game.demo\nkey a\n");
    // Refused by its size alone, unread: a sparse file of zeros, which would read as motions.
    writeFile(dir / "huge.demo", bytes.substr(0, 20));
    fs::resize_file(dir / "huge.demo", (uintmax_t{256} << 20) + 1);
    ASSERT_EQ(::mkfifo((dir / "fifo.demo").c_str(), 0644), 0);
    // The recording without its trailer, then marks for many windows of the reader, then an
    // entry of no kind.
    std::optional<pc::recording::Recording> untrailed =
        pc::recording::parseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            .recording;
    ASSERT_TRUE(untrailed);
    untrailed->trailer.reset();
    const std::vector<uint8_t> cutBytes = pc::recording::encodeRecording(*untrailed);
    const std::string deep = std::string(cutBytes.begin(), cutBytes.end()) + std::string(200000, '\x05') + '\x06';
    const size_t deepFault = deep.size() - 1;
    writeFile(dir / "deep.demo", deep);

    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--headless", "--replay", "cut.demo"},
         "'cut.demo' is refused: truncated: the file ends inside the header at byte 20"},
        {{"--headless", "--replay", "foreign.demo"}, "'foreign.demo' is refused: not a Tangleroo recording"},
        {{"--headless", "--replay", "late.demo"}, "format version 7; this program reads version 1"},
        {{"--headless", "--replay", "missing.demo"}, "cannot read the recording 'missing.demo'"},
        {{"--replay", "foreign.demo"}, "not a Tangleroo recording"},
        {{"--headless", "--replay", "game.demo", "--epoch", "0"}, "takes --epoch and --no-mouse from its recording"},
        {{"--headless", "wait_first.script"}, "replay must come before any wait or input"},
        {{"--headless", "input_after.script"}, "key after replay: the recording gives the input"},
        {{"--headless", "--verify", "wait_first.script"}, "--verify needs --replay"},
        {{"--replay-speed", "9", "--replay", "game.demo"}, "--replay-speed needs a number from 0.25 to 8"},
        {{"--headless", "--replay", "game.demo", "--record", "no/such/dir/x.demo"}, "cannot write the recording"},
        {{"--headless", "--replay", "huge.demo"}, "the recording 'huge.demo' is larger than 256 MiB"},
        {{"--headless", "--replay", "fifo.demo"}, "cannot read the recording 'fifo.demo': not a regular file"},
        {{"--headless", "--replay", "."}, "cannot read the recording '.': not a regular file"},
        {{"--headless", "--replay", "deep.demo"},
         "'deep.demo' is refused: an entry of unknown kind 6 at byte " + std::to_string(deepFault)},
        {{"--headless", "--replay", "game.demo", "--record", "./game.demo"},
         "cannot write the recording './game.demo': it is the recording being replayed"},
    };
    for (const auto& c : cases) {
        const auto run = runTangleroo(c.args, dir);
        EXPECT_EQ(run.exitStatus, 2) << c.args.back() << ": " << run.stderrText;
        EXPECT_THAT(run.stderrText, HasSubstr(c.message)) << c.args.back();
        EXPECT_TRUE(run.stdoutText.empty()) << c.args.back();
    }
}

// More keys typed at once than the keyboard's buffer holds: the host hands them on as the game
// makes room, each wait for input going on at once, and a replay looks past such waits for the
// next moment it must stop at.
TEST(Recording, WaitsThatGoOnAtOnceReplayExactly)
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "game.demo"};
    const ScenarioRun recorded = runScenario(
        "wait 1000\nclick 40 188\nwait 300\nclick 40 44\ntype 1111111111111111111111111111111111111111\nkey "
        "enter\nwait 500\ndump options.json\n",
        options);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const std::string bytes = readFile(recorded.directory() / "game.demo");
    const auto parsed =
        pc::recording::parseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.recording) << parsed.error;
    const auto& entries = parsed.recording->entries;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const pc::recording::Entry& e) {
        return e.kind == pc::recording::Entry::Kind::Idle && e.resumeUs == e.timeUs;
    }));
    const auto verified = runTangleroo({"--headless", "--replay", "game.demo", "--verify"}, recorded.directory());
    EXPECT_EQ(verified.exitStatus, 0) << verified.stderrText;
    const uint64_t ms = recorded.dump("options.json")["ms"].get<uint64_t>();
    const ScenarioRun looked = runScenario("replay " + (recorded.directory() / "game.demo").string() + "\nwait " +
                                               std::to_string(ms) + "\ndump options.json\n",
                                           ScenarioOptions{{TANGLEROO_TITLE_PICTURE}, {}, {}});
    ASSERT_EQ(looked.exitStatus, 0) << looked.stderrText;
    EXPECT_EQ(looked.dump("options.json"), recorded.dump("options.json"));
}

// The calendar is the seconds of the years 1 to 9999, on the command line as in a recording's
// header; a run starts a game, whose random generator reads the calendar.
TEST(Recording, AnEpochOutsideTheCalendarIsRefusedWhereverItIsRead)
{
    const std::string game = "wait 2000\nclick 120 188\nwait 1000\n";
    for (const char* epoch : {"-62135596800", "253402300799"}) {
        ScenarioOptions options;
        options.files = {TANGLEROO_TITLE_PICTURE};
        options.args = {"--record", "game.demo", "--epoch", epoch};
        const ScenarioRun recorded = runScenario(game, options);
        ASSERT_EQ(recorded.exitStatus, 0) << epoch << ": " << recorded.stderrText;
        const auto replayed = runTangleroo({"--headless", "--replay", "game.demo", "--verify"}, recorded.directory());
        EXPECT_EQ(replayed.exitStatus, 0) << epoch << ": " << replayed.stderrText;
    }
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "game.demo"};
    const ScenarioRun recorded = runScenario(game, options);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const fs::path dir = recorded.directory();
    const std::string bytes = readFile(dir / "game.demo");
    // The calendar time follows the magic, the version and the program version.
    const size_t epochAt = 11 + static_cast<unsigned char>(bytes[10]);
    for (const char* epoch :
         {"9223372036854775000", "-9223372036854775808", "253402300800", "-62135596801", "99999999999999999999"}) {
        const auto run = runTangleroo({"--headless", "../script.txt", "--epoch", epoch}, dir);
        EXPECT_EQ(run.exitStatus, 2) << epoch;
        EXPECT_THAT(run.stderrText, HasSubstr("--epoch needs a whole number of seconds from -62135596800 to "
                                              "253402300799 (the years 1 to 9999)"))
            << epoch;
        const long long seconds = std::strtoll(epoch, nullptr, 10);
        if (seconds == LLONG_MAX) continue;
        std::string changed = bytes;
        for (size_t i = 0; i < 8; ++i)
            changed[epochAt + i] = static_cast<char>(static_cast<unsigned long long>(seconds) >> (8 * i));
        writeFile(dir / "epoch.demo", changed);
        const auto replay = runTangleroo({"--headless", "--replay", "epoch.demo"}, dir);
        EXPECT_EQ(replay.exitStatus, 2) << epoch;
        EXPECT_THAT(replay.stderrText,
                    HasSubstr("'epoch.demo' is refused: a calendar time outside the years 1 to 9999"))
            << epoch;
        EXPECT_TRUE(replay.stdoutText.empty()) << epoch;
    }
}

TEST(Recording, TenMinutesOfPlayTakeWellUnderAMegabyte)
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "game.demo"};
    std::string script = "wait 1000\nclick 120 188\nwait 500\npress left\n";
    // A sweep a second: a mouse moving all the time, as a player's does.
    for (int second = 0; second < 600; ++second) {
        for (int step = 0; step < 10; ++step)
            script += "nudge " + std::to_string(second % 2 == 0 ? 7 : -7) + " 1\nwait 100\n";
    }
    const ScenarioRun recorded = runScenario(script, options);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    EXPECT_LT(fs::file_size(recorded.directory() / "game.demo"), 1u << 20);
    const auto replayed = runTangleroo({"--headless", "--replay", "game.demo", "--verify"}, recorded.directory());
    EXPECT_EQ(replayed.exitStatus, 0) << replayed.stderrText;
}

}  // namespace
}  // namespace tangleroo
