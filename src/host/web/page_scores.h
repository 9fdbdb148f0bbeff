// The page's part in the online high-score table (the scores-server parameter): when a game
// played with the default options ends, the run's journal so far is taken at the host's next
// deadline as a finished recording, as the window takes it, and handed to the page
// (page_scores.js), which keeps it in the browser's storage until the server has answered and
// sends it with fetch, so that play never waits on the network. The page brings the answer
// back as an event; the host says it on the message line, as the window does, and tells the
// page whether the run is done with or waits for the next start.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/common/game_end.h"
#include "host/common/score_answer.h"
#include "pc/recorder.h"

namespace pc {
class Machine;
}

namespace host::web {

class PageScores {
public:
    // `server` empty: the page sends nothing, and hears nothing.
    explicit PageScores(std::string server);

    bool online() const { return !server_.empty(); }
    // The server's address, without a trailing slash.
    const std::string& server() const { return server_; }
    // The game tells a game's end.
    void gameEnded(const GameEnd& game);
    // At each deadline of the host: hands the page the run after a game that counts. Costs a
    // test of a flag otherwise.
    void atDeadline(const pc::Machine& machine, const pc::Recorder* recorder,
                    const std::function<std::string()>& gameState);
    // The server's answer to the run the page sent: HTTP `status` (0: none came) and the page's
    // text of it, the entered games' scores and ranks ("S R S R") after a 201, the reason
    // otherwise. Tells the page what becomes of the run.
    ScoreAnswer answered(int status, std::string_view text) const;

private:
    std::string server_;
    bool gameCounted_ = false;
};

}  // namespace host::web
