#include "host/headless/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "host/headless/pc_dump.h"
#include "host/headless/png_file.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::headless {

namespace {

// A script is text a person writes; anything near this size is not one.
constexpr std::streamsize kLargestScriptBytes = 16 << 20;

std::string formatSoundLine(uint64_t timeUs, unsigned hz)
{
    char fraction[4] = {static_cast<char>('0' + timeUs / 100 % 10), static_cast<char>('0' + timeUs / 10 % 10),
                        static_cast<char>('0' + timeUs % 10), '\0'};
    return std::to_string(timeUs / 1000) + "." + fraction + " " + std::to_string(hz) + "\n";
}

}  // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::open(const Options& options, GameState gameState, std::ostream& errors)
{
    std::ifstream in(options.scriptPath, std::ios::binary);
    if (!in) {
        errors << "tangleroo: cannot read the script '" << options.scriptPath << "': " << std::strerror(errno) << "\n";
        return nullptr;
    }
    std::string text(static_cast<size_t>(kLargestScriptBytes) + 1, '\0');
    in.read(text.data(), kLargestScriptBytes + 1);
    if (in.bad()) {
        errors << "tangleroo: cannot read the script '" << options.scriptPath << "'\n";
        return nullptr;
    }
    if (in.gcount() > kLargestScriptBytes) {
        errors << "tangleroo: the script '" << options.scriptPath << "' is larger than 16 MiB\n";
        return nullptr;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    ParsedScript parsed = parseScript(text);
    if (!parsed.script) {
        errors << options.scriptPath << ":" << parsed.error.line << ": " << parsed.error.message << "\n";
        return nullptr;
    }
    std::unique_ptr<HeadlessHost> host(
        new HeadlessHost(options, std::move(*parsed.script), std::move(gameState), errors));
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

HeadlessHost::HeadlessHost(Options options, Script script, GameState gameState, std::ostream& errors)
    : options_(std::move(options)),
      script_(std::move(script)),
      gameState_(std::move(gameState)),
      errors_(errors),
      endUs_(options_.maxMs ? *options_.maxMs * 1000 : std::numeric_limits<uint64_t>::max())
{
}

uint64_t HeadlessHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    if (nowUs >= endUs_) throw pc::ProgramExit{0};
    while (nowUs >= waitUntilUs_) {
        if (next_ == script_.commands.size()) throw pc::ProgramExit{0};
        const Command& command = script_.commands[next_++];
        if (command.kind == Command::Kind::Wait) {
            waitUntilUs_ = nowUs + command.ms * 1000;
        } else {
            carryOut(machine, command);
        }
    }
    deliverKeys(machine);
    return nextDeadline(nowUs);
}

uint64_t HeadlessHost::nextDeadline(uint64_t nowUs) const
{
    uint64_t deadline = std::min(waitUntilUs_, endUs_);
    if (!keys_.empty()) deadline = std::min(deadline, nowUs + kKeyRetryUs);
    return deadline;
}

uint64_t HeadlessHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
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

void HeadlessHost::carryOut(pc::Machine& machine, const Command& command)
{
    switch (command.kind) {
    case Command::Kind::Move: machine.pointMouseAt(command.x, command.y); break;
    case Command::Kind::Nudge: machine.moveMouse(command.x, command.y); break;
    case Command::Kind::Button: machine.setMouseButton(command.button, command.down); break;
    case Command::Kind::Key:
        keys_.push_back(command.key);
        deliverKeys(machine);
        break;
    case Command::Kind::Screenshot: {
        const std::string error = writePng(command.path, pc::visiblePicture(machine));
        if (!error.empty()) fail(command, "cannot write the screenshot '" + command.path + "': " + error);
        break;
    }
    case Command::Kind::Dump: {
        std::string text;
        try {
            text = pcDump(machine, gameState_ ? gameState_() : std::string("{}"));
        } catch (const std::invalid_argument& error) {
            fail(command, error.what());
        }
        std::ofstream out(command.path, std::ios::binary | std::ios::trunc);
        if (!out) fail(command, "cannot write the dump '" + command.path + "': " + std::strerror(errno));
        out << text;
        out.close();
        if (!out) fail(command, "cannot write the dump '" + command.path + "'");
        break;
    }
    case Command::Kind::Quit: throw pc::ProgramExit{0};
    case Command::Kind::Wait: break;
    }
}

void HeadlessHost::fail(const Command& command, const std::string& message)
{
    errors_ << options_.scriptPath << ":" << command.line << ": " << message << "\n";
    throw pc::ProgramExit{2};
}

void HeadlessHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    if (soundLog_.is_open()) soundLog_ << formatSoundLine(timeUs, state.on ? state.requestedHz : 0);
}

int HeadlessHost::finish(int status)
{
    if (!soundLog_.is_open()) return status;
    soundLog_.close();
    if (!soundLog_) {
        errors_ << "tangleroo: cannot write the sound log '" << options_.soundLogPath << "'\n";
        return 2;
    }
    return status;
}

}  // namespace host::headless
