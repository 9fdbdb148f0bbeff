// The window's part in the online high-score table (the scores-server setting): when a game
// played with the default options ends, the run's journal so far is taken at the host's next
// deadline as a finished recording (as the record key's stop takes one) and put in the data
// directory's queue (tangleroo/submissions/); a thread of its own sends the queue to the
// server with libcurl, oldest first, so that play never waits on the network. What the server
// answers (the rank, or why it refused) goes to `answer` on the game's thread, at once even
// while the program only waits for input: the sender wakes the host's wait for the window's
// events, which would otherwise last until the player's next move. A run that finds the server
// out of reach or busy stays queued and goes at the next start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/common/game_end.h"
#include "host/common/score_answer.h"
#include "pc/recorder.h"

namespace pc {
class Machine;
}

namespace host::sdl {

class ScoreSubmission {
public:
    using Answer = std::function<void(const std::string&)>;
    using Wake = std::function<void()>;
    using GameState = std::function<std::string()>;

    // Starts sending what earlier runs left in `queue` at once. `wake` is called on the
    // sender's thread each time an answer waits to be handed on (handOnAnswers).
    ScoreSubmission(std::string server, std::string name, std::filesystem::path queue, Answer answer, Wake wake);
    // Stops the sender, cutting short a request under way (its run stays queued).
    ~ScoreSubmission();
    ScoreSubmission(const ScoreSubmission&) = delete;
    ScoreSubmission& operator=(const ScoreSubmission&) = delete;

    // The run's journal, kept in memory, from which the recordings are taken.
    void keepJournal(pc::Recorder& recorder, GameState gameState);
    // The game tells a game's end (on the game's thread).
    void gameEnded(const GameEnd& game);
    // At each deadline of the host: queues the run after a game that counts, and hands on the
    // server's answers. Costs a test of two flags otherwise.
    void atDeadline(const pc::Machine& machine);
    // Hands the server's answers that came on to `answer` (on the game's thread).
    void handOnAnswers();

private:
    void send();
    ScoreAnswer post(const std::filesystem::path& file);
    void tell(std::string text);

    std::string server_;
    const std::string name_;
    const std::filesystem::path queue_;
    Answer answer_;
    const Wake wake_;
    pc::Recorder* recorder_ = nullptr;
    GameState gameState_;
    bool gameCounted_ = false;

    std::mutex lock_;
    std::condition_variable senderWake_;
    bool queued_ = true;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> answered_ = false;
    std::vector<std::string> answers_;
    std::thread sender_;
};

}  // namespace host::sdl
