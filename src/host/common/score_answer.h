// What a host tells the player of a run it sent to the online high-score table (the
// scores-server setting), and whether the run is done with or waits in its queue for the next
// start: the window and the page say the same of the same answer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

// One game of the run as the table entered it.
struct EnteredScore {
    int64_t score = 0;
    int64_t rank = 0;
};

struct ScoreAnswer {
    // Entered, or refused for good; otherwise the run stays queued to be sent again.
    bool done = false;
    std::string text;  // for the message line
};

// The table at `server` did not answer (`why`: the HTTP client's reason).
ScoreAnswer unreachableAnswer(std::string_view server, std::string_view why);

// The table answered with HTTP `status`: the games it entered (201), or the reason it gave
// (`error`, empty when its answer held none).
ScoreAnswer serverAnswer(int status, std::span<const EnteredScore> entered, std::string_view error);

}  // namespace host
