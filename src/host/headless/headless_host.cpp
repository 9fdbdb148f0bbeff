/*
 * Drives the PC from a script, a recording or both, and writes what they produce: screenshots,
 * dumps and a sound log. open reads the whole script before the run; from then on sync and idle
 * are handed the PC's time, and runScript carries out the commands that are due. The shared state
 * is waitUntilUs_, the moment the script goes on, next_, its next command, and keys_, the keys
 * that have not yet found room in the keyboard buffer. The run is ended by throwing
 * pc::ProgramExit, with 0 for a normal end and 2 for a command that failed.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "host/common/posix/png_file.h"
#include "host/headless/pc_dump.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::headless {

namespace {

// A script is text a person writes; anything near this size is not one.
constexpr std::streamsize kLargestScriptBytes = 16 << 20;

// Milliseconds with exactly three decimals, made from whole numbers so that nothing is rounded:
// 5042 us at 440 Hz gives "5.042 440". The digits are taken one by one to keep leading zeros, here
// the 0 of 042.
std::string formatSoundLine(uint64_t timeUs, unsigned hz)
{
    char fraction[4] = {static_cast<char>('0' + timeUs / 100 % 10), static_cast<char>('0' + timeUs / 10 % 10),
                        static_cast<char>('0' + timeUs % 10), '\0'};
    return std::to_string(timeUs / 1000) + "." + fraction + " " + std::to_string(hz) + "\n";
}

std::optional<Script> readScript(const std::string& path, std::ostream& errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors << "tangleroo: cannot read the script '" << path << "': " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    // Read as it comes, so that a script of a few lines costs a few lines of memory.
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    // The last read usually comes up short and counts as failed, yet it still delivered gcount()
    // bytes; without the second test the end of the script would be lost. The size is checked
    // after each chunk, so an endless input stops at most 64 KiB past the limit.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<size_t>(in.gcount()));
        if (text.size() > static_cast<size_t>(kLargestScriptBytes)) {
            errors << "tangleroo: the script '" << path << "' is larger than 16 MiB\n";
            return std::nullopt;
        }
    }
    // Reaching the end also stops the loop; only bad() tells a real read error from it.
    if (in.bad()) {
        errors << "tangleroo: cannot read the script '" << path << "'\n";
        return std::nullopt;
    }
    ParsedScript parsed = parseScript(text);
    if (!parsed.script) {
        errors << path << ":" << parsed.error.line << ": " << parsed.error.message << "\n";
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return, so without std::move the script would be
    // copied.
    return std::move(parsed.script);
}

}  // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::open(const Options& options, GameState gameState, std::ostream& errors)
{
    // Without a script path the host gets an empty script, which is how a replay alone runs.
    std::optional<Script> script = options.scriptPath.empty() ? Script{} : readScript(options.scriptPath, errors);
    if (!script) return nullptr;
    std::unique_ptr<HeadlessHost> host(new HeadlessHost(options, std::move(*script), std::move(gameState), errors));
    if (!options.soundLogPath.empty()) {
        host->soundLog_.open(options.soundLogPath, std::ios::binary | std::ios::trunc);
        if (!host->soundLog_) {
            errors << "tangleroo: cannot write the sound log '" << options.soundLogPath << "': " << std::strerror(errno)
                   << "\n";
            return nullptr;
        }
    }
    return host;
}

// endUs_ reads options_, not the parameter, which has been moved from by then; this relies on
// options_ being declared before endUs_. With --max-ms 250 the end is 250000 us, and without it a
// time that is not reached.
HeadlessHost::HeadlessHost(Options options, Script script, GameState gameState, std::ostream& errors)
    : options_(std::move(options)),
      script_(std::move(script)),
      gameState_(std::move(gameState)),
      errors_(errors),
      endUs_(options_.maxMs ? *options_.maxMs * 1000 : std::numeric_limits<uint64_t>::max())
{
}

// Changes the host's own copy of the options, so calendarEpochSeconds answers with the recording's
// date from here on.
void HeadlessHost::replay(pc::JournalPlayer& player)
{
    player_ = &player;
    options_.epochSeconds = player.header().epochSeconds;
    options_.mouseInstalled = player.header().mouseInstalled;
}

// Commands between two waits all happen at the same PC time. A wait counts from atUs: at 2000 us a
// wait of 3 ms sets waitUntilUs_ to 5000 and ends the loop, while a wait of 0 leaves the condition
// true and goes straight on. On return waitUntilUs_ is therefore later than atUs, which the loop
// in idle needs to make progress.
void HeadlessHost::runScript(pc::Machine& machine, uint64_t atUs)
{
    while (atUs >= waitUntilUs_) {
        if (next_ == script_.commands.size()) {
            // A replay goes on to the recording's end.
            if (player_ == nullptr) throw pc::ProgramExit{0};
            waitUntilUs_ = std::numeric_limits<uint64_t>::max();
            return;
        }
        const Command& command = script_.commands[next_++];
        if (command.kind == Command::Kind::Wait) {
            waitUntilUs_ = atUs + command.ms * 1000;
        } else {
            carryOut(machine, command, atUs);
        }
    }
}

uint64_t HeadlessHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    // The end is tested before the script, so a command due exactly at --max-ms is not carried
    // out.
    if (nowUs >= endUs_) throw pc::ProgramExit{0};
    runScript(machine, nowUs);
    // The script goes before the player, so its dump at this moment shows the PC before the
    // recorded inputs arrive.
    if (player_ != nullptr) player_->sync(machine, nowUs);
    deliverKeys(machine);
    return nextDeadline(nowUs);
}

uint64_t HeadlessHost::nextDeadline(uint64_t nowUs) const
{
    uint64_t deadline = std::min(waitUntilUs_, endUs_);
    if (!keys_.empty()) deadline = std::min(deadline, nowUs + kKeyRetryUs);
    return player_ != nullptr ? player_->deadline(nowUs, deadline) : deadline;
}

uint64_t HeadlessHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    if (player_ != nullptr) {
        // The script's moments inside the recorded wait, and at its end before the inputs
        // that end it, see the PC as it waits.
        const uint64_t resume = player_->idleEndUs(nowUs);
        // Each round runs the script at its own moment, not at nowUs. With nowUs at 1000, a wait
        // until 4000 and resume at 9000, the commands due at 4000 are carried out as of 4000,
        // before the player ends the wait.
        while (waitUntilUs_ <= resume && waitUntilUs_ > nowUs) {
            if (waitUntilUs_ >= endUs_) throw pc::ProgramExit{0};
            runScript(machine, waitUntilUs_);
        }
        if (endUs_ < resume) throw pc::ProgramExit{0};
        return player_->idle(machine, nowUs);
    }
    // Returning nowUs lets the program take the new keys before any PC time passes.
    if (!keys_.empty() && machine.keyboard().buffered() < pc::Keyboard::kCapacity) {
        deliverKeys(machine);
        return nowUs;
    }
    return deadlineUs;
}

void HeadlessHost::deliverKeys(pc::Machine& machine)
{
    while (!keys_.empty() && machine.keyboard().buffered() < pc::Keyboard::kCapacity) {
        machine.pressKey(keys_.front());
        keys_.pop_front();
    }
}

void HeadlessHost::carryOut(pc::Machine& machine, const Command& command, uint64_t atUs)
{
    switch (command.kind) {
    case Command::Kind::Move: machine.pointMouseAt(command.x, command.y); break;
    case Command::Kind::Nudge: machine.moveMouse(command.x, command.y); break;
    case Command::Kind::Button: machine.setMouseButton(command.button, command.down); break;
    case Command::Kind::Key:
        keys_.push_back(command.key);
        deliverKeys(machine);
        break;
    case Command::Kind::Type:
        // Typed text travels in command.path. It joins the back of the same queue as single keys,
        // so the script's order is kept.
        for (const char c : command.path) keys_.push_back({static_cast<uint8_t>(c), 0});
        deliverKeys(machine);
        break;
    case Command::Kind::Screenshot: {
        try {
            writePicturePng(command.path, pc::visiblePicture(machine));
        } catch (const PngError& error) {
            fail(command, "cannot write the screenshot '" + command.path + "': " + error.what());
        }
        break;
    }
    case Command::Kind::Dump: {
        std::string text;
        try {
            // The text is made before the file is opened, so a game state that is refused does not
            // empty an existing dump.
            text = pcDump(machine, gameState_ ? gameState_() : std::string("{}"), atUs);
        } catch (const std::invalid_argument& error) {
            fail(command, error.what());
        }
        std::ofstream out(command.path, std::ios::binary | std::ios::trunc);
        if (!out) fail(command, "cannot write the dump '" + command.path + "': " + std::strerror(errno));
        out << text;
        // Closing writes out what is still buffered; the test after it catches a disk that fills
        // up only then.
        out.close();
        if (!out) fail(command, "cannot write the dump '" + command.path + "'");
        break;
    }
    case Command::Kind::Quit: throw pc::ProgramExit{0};
    // Neither has work here: runScript handles the waits itself, and launch asks for the
    // recording's name through scriptReplayPath before the run.
    case Command::Kind::Wait:
    case Command::Kind::Replay: break;
    }
}

void HeadlessHost::fail(const Command& command, const std::string& message)
{
    errors_ << options_.scriptPath << ":" << command.line << ": " << message << "\n";
    throw pc::ProgramExit{2};
}

void HeadlessHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    // Silence is logged as 0 Hz, whatever frequency is still requested.
    if (soundLog_.is_open()) soundLog_ << formatSoundLine(timeUs, state.on ? state.requestedHz : 0);
}

int HeadlessHost::finish(int status)
{
    if (!soundLog_.is_open()) return status;
    // Write errors during the run stay set in the stream, so this one test after closing covers
    // every line of the log.
    soundLog_.close();
    if (!soundLog_) {
        errors_ << "tangleroo: cannot write the sound log '" << options_.soundLogPath << "'\n";
        return 2;
    }
    return status;
}

}  // namespace host::headless
