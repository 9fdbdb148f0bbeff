/*
 * Turns the outcome of sending a run into the player's message and the flag that settles whether
 * the run stays queued.
 */
#include "host/common/score_answer.h"

namespace host {

ScoreAnswer unreachableAnswer(std::string_view server, std::string_view why)
{
    return {false, "the online table at " + std::string(server) + " cannot be reached (" + std::string(why) +
                       "); the run waits for the next start"};
}

ScoreAnswer serverAnswer(int status, std::span<const EnteredScore> entered, std::string_view error)
{
    if (status == 201 && !entered.empty()) {
        std::string text = "the online table took";
        for (const EnteredScore& entry : entered) {
            // One phrase is added for each game, so two games read "took a score of 900 at rank 3
            // a score of 400 at rank 8".
            text += " a score of " + std::to_string(entry.score) + " at rank " + std::to_string(entry.rank);
        }
        return {true, text};
    }
    const std::string why = error.empty() ? "status " + std::to_string(status) : std::string(error);
    // Too many at once, busy or failing: the run is fine, the moment is not.
    if (status == 429 || status >= 500)
        return {false, "the online table is busy (" + why + "); the run waits for the next start"};
    // Sending the same run again would not help here, so it leaves the queue: 400 with no reason
    // gives "refused the run: status 400".
    return {true, "the online table refused the run: " + why};
}

}  // namespace host
