// The one run of the program on a host: the steps it asks of the host in order, the recording
// it starts and finishes, and the replay it verifies on the recording's own files.

#include "host/common/run_on_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/posix/recording_file.h"
#include "host/common/run_journal.h"
#include "pc/dos.h"
#include "pc/journal_player.h"
#include "pc/machine.h"
#include "support/files.h"
#include "support/scratch_directory.h"

namespace {

// The recording's one input event falls at this time, and the program runs on from it without a
// delay, so the replay test can expect the end at "PC time 5.000 ms".
constexpr uint64_t kKeyUs = 5000;
constexpr int64_t kEpochSeconds = 1234567;
constexpr int kStatus = 3;
// Stands for "no further event": sync() returns it once the key is sent, and idle() takes it as a
// sign that nothing can wake the program.
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// A host that writes down each step the run asks of it. Live it types one 'a' at kKeyUs;
// replaying, it leaves the PC to the journal player, as the headless host does.
class StepHost final : public pc::Host, public host::RunnableHost {
public:
    // The tests compare this list whole, so a step that is added, dropped or moved in the run
    // shows up as a failure.
    std::vector<std::string> steps;

    pc::Host& pcHost() override { return *this; }
    void replay(pc::JournalPlayer& player) override
    {
        steps.push_back("replay");
        // Borrowed, not owned. Once it is set, the clock, sync() and idle() below all answer from
        // the player and the live typing is off.
        player_ = &player;
    }
    void keepJournal(pc::Recorder&) override { steps.push_back("keep journal"); }
    int finish(const pc::Machine&, int status) override
    {
        steps.push_back("finish " + std::to_string(status));
        return status;
    }
    void showTextScreen(const pc::Machine&, int status) override
    {
        steps.push_back("text screen " + std::to_string(status));
    }

    int64_t calendarEpochSeconds() const override
    {
        // While replaying, the start time comes from the recording's header, so the PC's calendar
        // matches the recorded run and not this host's constant.
        return player_ != nullptr ? player_->header().epochSeconds : kEpochSeconds;
    }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override
    {
        // Time 0 marks the start of the program. Asking the machine itself, and not the options,
        // shows which mouse setting took effect, which matters when a replay's header overrules
        // the caller.
        if (nowUs == 0) steps.push_back(machine.mouse().installed() ? "start with a mouse" : "start without a mouse");
        if (player_ != nullptr) {
            // The player delivers what is due now before it is asked for the next deadline. The
            // host has no events of its own during a replay, so it passes kNever.
            player_->sync(machine, nowUs);
            return player_->deadline(nowUs, kNever);
        }
        // The test is for equality, so the key depends on a sync at exactly the deadline returned
        // earlier: at 0 the answer is 5000, at 5000 the key goes in and the answer becomes kNever.
        if (nowUs == kKeyUs) machine.pressKey({'a', 0});
        return nowUs < kKeyUs ? kKeyUs : kNever;
    }
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override
    {
        if (player_ != nullptr) return player_->idle(machine, nowUs);
        // A live program that waits with no event to come would wait forever, so it is ended here.
        // Status 100 differs from kStatus, so such an end cannot pass for a normal one.
        if (deadlineUs == kNever) throw pc::ProgramExit{100};
        return deadlineUs;
    }
    void speakerChanged(uint64_t, const pc::SpeakerState&) override {}

private:
    pc::JournalPlayer* player_ = nullptr;
};

// What the test program does beyond the recorded run, to leave the recording.
enum class Departure { None, OtherState, WaitsAgain };

// Each test gets a scratch directory that serves as the PC's home, and state_, which the program's
// main writes and its gameState callback reads.
class RunOnHostTest : public ::testing::Test {
protected:
    // Reads the high-score file, takes a key and saves it as the new high-score file; its
    // state tells what it read and what it typed.
    host::ProgramDescription program(Departure departure = Departure::None, std::string version = "test 1")
    {
        // Both lambdas capture this, so a description must not be used after the fixture is gone.
        return {
            .version = std::move(version),
            .main =
                [this, departure] {
                    std::FILE* in = pc::openFile("tangl.dat", "rb");
                    // A missing file reads as '-', so the state would say "read -" and not fail on
                    // a null file.
                    const int before = in != nullptr ? std::fgetc(in) : '-';
                    if (in != nullptr) std::fclose(in);
                    const int key = pc::getch();
                    // The recording holds one key. This second wait asks for input that was not
                    // recorded, which makes the program leave the recording.
                    if (departure == Departure::WaitsAgain) pc::getch();
                    std::FILE* out = pc::openFile("tangl.dat", "wb");
                    std::fputc(key, out);
                    std::fclose(out);
                    // Set after the file is written and closed. With the file "o" and the typed
                    // key the text is "read o, typed a", which shows both the file and the input
                    // that reached the program.
                    state_ = std::string("read ") + static_cast<char>(before) + ", typed " + static_cast<char>(key);
                    return kStatus;
                },
            .gameState = [this, departure] { return departure == Departure::OtherState ? state_ + "!" : state_; },
            .titlePicture = "tangl102.pic",
            .highScoreFile = "tangl.dat",
            .highScoreTemp = "tangl.new",
            .watchGameEnds = {},
        };
    }

    int run(StepHost& host, const host::ProgramDescription& description, host::RunJournal* journal,
            bool mouseInstalled = true)
    {
        // A null journal means a plain run, neither recorded nor replayed. The scratch directory
        // is the home in which "tangl.dat" is looked up.
        return host::runOnHost(host, description,
                               {mouseInstalled, pc::FilePlaces{.home = directory_.path(), .appended = {}}}, journal);
    }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // run opens the file.
    void writeHighScores(const std::string& bytes) { std::ofstream(directory_ / "tangl.dat") << bytes; }
    std::string highScores() const { return tangleroo::testing::readFile(directory_ / "tangl.dat"); }
    std::string recordingPath() const { return (directory_ / "run.rec").string(); }

    // Records a run that began with the high-score file "o"; the steps it took.
    std::vector<std::string> record()
    {
        // The run reads "o" and leaves "a" on the disk. A later replay that still reads "o" must
        // have it from the recording.
        writeHighScores("o");
        const host::ProgramDescription description = program();
        std::ostringstream errors;
        host::RunJournal journal(description, errors);
        // The journal has to be told to record before runOnHost() gets it.
        journal.record(recordingPath(), false, host::readSmallFile);
        StepHost host;
        EXPECT_EQ(run(host, description, &journal), kStatus);
        EXPECT_EQ(errors.str(), "");
        return host.steps;
    }

    tangleroo::testing::ScratchDirectory directory_{"tangleroo-run-on-host"};
    std::string state_;
};

TEST_F(RunOnHostTest, WithoutAJournalTheRunIsTheHostsAlone)
{
    writeHighScores("o");
    StepHost host;
    EXPECT_EQ(run(host, program(), nullptr, false), kStatus);
    // Without a journal there is no "keep journal" step, and the mouse option passed as false
    // reaches the machine.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"start without a mouse", "finish 3", "text screen 3"}));
    EXPECT_EQ(state_, "read o, typed a");
    EXPECT_EQ(highScores(), "a");
}

TEST_F(RunOnHostTest, RecordsTheRunFromItsHighScoresToItsTrailer)
{
    EXPECT_EQ(record(), (std::vector<std::string>{"keep journal", "start with a mouse", "finish 3", "text screen 3"}));
    EXPECT_EQ(highScores(), "a");

    std::ostringstream errors;
    const auto recording = host::openRecording(recordingPath(), errors);
    ASSERT_TRUE(recording) << errors.str();
    const pc::recording::Outline& outline = recording->outline;
    // The header holds 'o' although the file already says "a": the high scores were taken as they
    // stood before the program wrote them. The time is the one the host gave.
    EXPECT_EQ(outline.header, (pc::recording::Header{"test 1", kEpochSeconds, true, std::vector<uint8_t>{'o'}}));
    ASSERT_TRUE(outline.trailer);
    EXPECT_EQ(outline.trailer->ending, pc::recording::Ending::ProgramEnded);
    EXPECT_EQ(outline.trailer->status, kStatus);
}

TEST_F(RunOnHostTest, ARecordingThatCannotBeWrittenEndsTheRunBeforeItStarts)
{
    const host::ProgramDescription description = program();
    std::ostringstream errors;
    host::RunJournal journal(description, errors);
    // The directory "missing" is not created, so the recording's file cannot be opened.
    const std::string path = (directory_ / "missing" / "run.rec").string();
    journal.record(path, false, host::readSmallFile);
    StepHost host;
    EXPECT_EQ(run(host, description, &journal), 2);
    // Not even the start is noted: the failure comes before the journal is handed to the host and
    // before the first sync.
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(errors.str().starts_with("tangleroo: cannot write the recording '" + path + "': ")) << errors.str();
}

TEST_F(RunOnHostTest, ReplaysOnTheRecordingsFilesAndReportsHowItEnded)
{
    // Leaves run.rec behind for the cases below, which all replay that one file.
    ASSERT_FALSE(record().empty());
    struct Case {
        const char* name;
        Departure departure;
        const char* version;
        bool verify;
        int status;
        std::string errors;  // what they begin with
    };
    // A different version is a warning and no refusal: the replay goes on, and with verify it
    // still ends with status 0.
    const std::string otherVersion = "tangleroo: the recording '" + recordingPath() +
                                     "' was made by version test 1, this is test 2; it may not replay exactly\n";
    const std::string replayOf = "tangleroo: the replay of '" + recordingPath() + "' ";
    // The expected status depends on the mode. Merely watched, a replay returns the program's own
    // 3; verified, it returns 0 for a match. A state that differs gives 1, and so does leaving the
    // recording, even without verify.
    const Case cases[] = {
        {"verified", Departure::None, "test 1", true, 0, replayOf + "verified: it ended at PC time 5.000 ms"},
        {"watched", Departure::None, "test 1", false, kStatus, ""},
        {"another version", Departure::None, "test 2", true, 0, otherVersion},
        {"another state", Departure::OtherState, "test 1", true, 1, replayOf + "does not verify: "},
        {"left the recording", Departure::WaitsAgain, "test 1", false, 1, replayOf + "stopped: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's own list, which a replay neither reads nor replaces; and a PC without a
        // mouse, which the recording's header overrules.
        writeHighScores("m");
        const host::ProgramDescription description = program(c.departure, c.version);
        std::ostringstream errors;
        host::RunJournal journal(description, errors);
        // The order is load, then verify, then run: verify() applies to the replay that was
        // loaded.
        ASSERT_TRUE(host::loadReplay(journal, recordingPath(), errors)) << errors.str();
        if (c.verify) journal.verify();
        StepHost host;
        const int status = run(host, description, &journal, false);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(errors.str().starts_with(c.errors)) << errors.str();
        // Every text starts with an empty string, so the check above proves nothing for the
        // watched case; this one demands that its errors are really empty.
        EXPECT_EQ(errors.str().empty(), c.errors.empty()) << errors.str();
        // The program did write 'a' to its high-score file, but into the replay's files, so the
        // one on disk keeps "m".
        EXPECT_EQ(highScores(), "m");
        EXPECT_EQ(host.steps.front(), "replay");
        EXPECT_EQ(host.steps.back(), "text screen " + std::to_string(c.status));
        if (c.departure == Departure::None) {
            EXPECT_EQ(state_, "read o, typed a");
            // finish gets the program's status, the text screen gets the final one: a verified run
            // notes "finish 3" and then "text screen 0". The departing cases are held to the first
            // and last step alone.
            EXPECT_EQ(host.steps, (std::vector<std::string>{"replay", "start with a mouse", "finish 3",
                                                            "text screen " + std::to_string(c.status)}));
        }
    }
}

// A recording's bytes that another program may rewrite while the replay reads them.
class RewrittenSource final : public pc::recording::ByteSource {
public:
    explicit RewrittenSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::optional<size_t> read(uint64_t offset, std::span<uint8_t> into) override
    {
        // The view is built anew for each read, so a rewrite between two reads shows in the very
        // next one and no stale pointer into the old bytes is kept.
        return pc::recording::SpanSource(bytes_).read(offset, into);
    }
    void rewrite(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    std::vector<uint8_t> bytes_;
};

TEST_F(RunOnHostTest, AFileThatChangesAfterItsCheckStopsTheReplayWithTheReason)
{
    ASSERT_FALSE(record().empty());
    const std::string text = tangleroo::testing::readFile(recordingPath());
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const auto cut = [&bytes](size_t drop) {
        return std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(drop));
    };
    std::vector<uint8_t> otherHash = bytes;
    // One flipped bit in the last byte changes the trailer but not the length, so the replay meets
    // a whole trailer that differs from the one it was checked with.
    otherHash.back() ^= 1;
    pc::recording::SpanSource whole(bytes);
    const uint64_t entriesAt = pc::recording::checkRecording(whole).outline->entriesOffset;
    // Keeps everything ahead of the first entry and puts a lone byte 6 where an entry's kind is
    // read, hence "kind 6" in the reason.
    std::vector<uint8_t> unknownEntry(bytes.begin(), bytes.begin() + static_cast<long>(entriesAt));
    unknownEntry.push_back(6);
    const struct {
        const char* name;
        std::vector<uint8_t> rewritten;
        const char* reason;
    } cases[] = {
        {"the trailer cut off", cut(11), "it ends before its trailer"},
        {"another trailer", otherHash, "its trailer is another"},
        {"an unknown entry", unknownEntry, "an entry of unknown kind 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome must be 1 either way: a changed file is an error for someone who merely
        // watches, too.
        for (const bool verify : {false, true}) {
            const host::ProgramDescription description = program();
            std::ostringstream errors;
            host::RunJournal journal(description, errors);
            auto source = std::make_unique<RewrittenSource>(bytes);
            // The check has to see the intact bytes, so that the outline describes the recording
            // as it was. Then the bytes are swapped, and last the source is moved into the
            // journal, after which the test can no longer reach it.
            pc::recording::CheckedRecording checked = pc::recording::checkRecording(*source);
            ASSERT_TRUE(checked.outline) << checked.error;
            source->rewrite(c.rewritten);
            journal.replay(std::move(source), std::move(*checked.outline), recordingPath());
            if (verify) journal.verify();
            StepHost host;
            EXPECT_EQ(run(host, description, &journal), 1);
            EXPECT_NE(errors.str().find("the recording's file changed while it was replayed (" + std::string(c.reason)),
                      std::string::npos)
                << errors.str();
        }
    }
}

}  // namespace
