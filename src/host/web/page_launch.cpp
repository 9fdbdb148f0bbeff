#include "host/web/page_launch.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/common/run_journal.h"
#include "host/common/run_on_host.h"
#include "host/web/page_bridge.h"
#include "host/web/page_options.h"
#include "host/web/web_host.h"
#include "pc/machine.h"
#include "pc/recording_format.h"
#include "pc/text_export.h"

namespace host::web {

namespace {

// The page opens no larger recording (page_record.js).
constexpr size_t kLargestRecordingBytes = 2 * 1024 * 1024;

// The bytes of one of the page's files (in the browser's memory), none when it cannot be read
// or holds more than `largest`. The size is asked first: the page's memory is small.
std::optional<std::vector<uint8_t>> readPageFile(const std::string& path, size_t largest)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<unsigned long>(size) > largest || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

// A recording's bytes, held for the replay, which reads them as it goes.
class HeldRecording final : public pc::recording::ByteSource {
public:
    explicit HeldRecording(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), source_(bytes_) {}
    std::optional<size_t> read(uint64_t offset, std::span<uint8_t> into) override { return source_.read(offset, into); }

private:
    std::vector<uint8_t> bytes_;
    pc::recording::SpanSource source_;
};

void say(const std::string& line) { std::fputs(line.c_str(), stderr); }

class PageRun final : public RunnableHost {
public:
    PageRun(WebHost& host, const ProgramDescription& program) : host_(host), program_(program) {}

    pc::Host& pcHost() override { return host_; }
    void replay(pc::JournalPlayer& player) override { host_.replay(player); }
    void keepJournal(pc::Recorder& recorder) override { host_.keepJournal(recorder, program_.gameState); }
    int finish(const pc::Machine& machine, int status) override
    {
        host_.finish(machine);
        return status;
    }
    void showTextScreen(const pc::Machine& machine, int status) override
    {
        host_.journalFinished();
        const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), pc::TextStyle::Plain);
        web_program_ended(status, text.c_str());
    }

private:
    WebHost& host_;
    const ProgramDescription& program_;
};

void refuse(const std::string& message) { web_program_ended(2, message.c_str()); }

}  // namespace

int launch(const std::vector<std::string>& args, const ProgramDescription& program)
{
    const CommandLine commandLine = parseCommandLine(args);
    if (!commandLine.options) {
        const std::string message = "tangleroo: " + commandLine.error + "\nusage: " + kSynopsis;
        web_program_ended(2, message.c_str());
        return 2;
    }
    const Options& options = *commandLine.options;
    RunJournal journal(program, say);
    if (!options.replayPath.empty()) {
        const std::string& path = options.replayPath;
        auto bytes = readPageFile(path, kLargestRecordingBytes);
        if (!bytes) {
            refuse("tangleroo: cannot read the recording '" + path + "'\n");
            return 2;
        }
        auto source = std::make_unique<HeldRecording>(std::move(*bytes));
        pc::recording::CheckedRecording checked = pc::recording::checkRecording(*source);
        if (!checked.outline) {
            refuse("tangleroo: the recording '" + path + "' is refused: " + checked.error + "\n");
            return 2;
        }
        journal.replay(std::move(source), std::move(*checked.outline), path);
    }
    // The journal is kept in memory from the start, for the record key.
    journal.record({}, true, readPageFile);
    WebHost host(options);
    // Without a server nothing of the online table runs: no request at all. A replay submits
    // nothing.
    const bool submitting = !host.scoresServer().empty() && options.replayPath.empty() && program.watchGameEnds;
    if (!host.scoresServer().empty()) {
        web_scores_online(host.scoresServer().c_str(), options.scoresName.c_str(), submitting ? 1 : 0);
    }
    if (submitting) program.watchGameEnds([&host](const GameEnd& game) { host.gameEnded(game); });
    PageRun run(host, program);
    const int status = runOnHost(run, program, {}, &journal);
    if (submitting) program.watchGameEnds({});
    return status;
}

}  // namespace host::web
