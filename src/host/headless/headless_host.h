// The headless host: no window, no audio device, virtual PC time. It carries out a script at
// exact PC times, lets PC time jump to the next scripted moment whenever the program only
// waits for input, writes screenshots, dumps and a sound log, and ends the program as closing
// the window does when the script runs out (or at --max-ms).
//
// In a replay the recording gives every input: the host delivers it through the journal
// player, keeps its own deadlines out of the recorded waits for input, and carries out the
// script's dumps and screenshots that fall inside such a wait as of that moment.
//
// Keys go through a queue of their own: a key is handed to the BIOS buffer as soon as it has
// room, so `type` may type more than the 15 keys the buffer holds, as a typist would.
#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "host/headless/command_line.h"
#include "host/headless/script.h"
#include "pc/host_port.h"
#include "pc/journal_player.h"
#include "pc/keyboard.h"

namespace host::headless {

class HeadlessHost final : public pc::Host {
public:
    using GameState = std::function<std::string()>;

    // Reads the script and opens the sound log. On failure writes a clear message to
    // `errors` and returns nullptr; the run then ends with status 2 before it starts.
    static std::unique_ptr<HeadlessHost> open(const Options& options, GameState gameState, std::ostream& errors);

    // The recording the script's replay command names; empty when it has none.
    std::string scriptReplayPath() const { return script_.replayPath; }
    // Replays through `player` (kept by the caller), with the recording's calendar. Before the
    // PC is made.
    void replay(pc::JournalPlayer& player);

    int64_t calendarEpochSeconds() const override { return options_.epochSeconds; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;

    // After the program has ended with `status`: the run's exit status (2 when the sound log
    // could not be written completely).
    int finish(int status);

private:
    // While keys wait in the queue the host looks again this often for room in the buffer.
    static constexpr uint64_t kKeyRetryUs = 1000;

    HeadlessHost(Options options, Script script, GameState gameState, std::ostream& errors);
    void carryOut(pc::Machine& machine, const Command& command, uint64_t atUs);
    // Carries out the script up to its next wait from `atUs`.
    void runScript(pc::Machine& machine, uint64_t atUs);
    void deliverKeys(pc::Machine& machine);
    [[noreturn]] void fail(const Command& command, const std::string& message);
    uint64_t nextDeadline(uint64_t nowUs) const;

    Options options_;
    Script script_;
    GameState gameState_;
    std::ostream& errors_;
    std::ofstream soundLog_;
    size_t next_ = 0;
    uint64_t waitUntilUs_ = 0;
    uint64_t endUs_ = 0;
    std::deque<pc::KeyPress> keys_;
    pc::JournalPlayer* player_ = nullptr;
};

}  // namespace host::headless
