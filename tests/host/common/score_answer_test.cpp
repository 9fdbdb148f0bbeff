// What the player is told of each answer of the score server, and which runs wait for the next
// start: the window and the page read it from here.
#include "host/common/score_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::EnteredScore;
using host::ScoreAnswer;

TEST(ScoreAnswer, TellsEachAnswerAndKeepsOnlyTheRunsThatMayGoLater)
{
    struct Case {
        int status;
        std::vector<EnteredScore> entered;
        std::string error;
        bool done;
        std::string text;
    };
    const std::vector<Case> cases = {
        {201, {{1234, 3}}, "", true, "the online table took a score of 1234 at rank 3"},
        {201, {{10, 1}, {20, 2}}, "", true, "the online table took a score of 10 at rank 1 a score of 20 at rank 2"},
        // A 201 that enters nothing is no answer the server gives: the run is done with.
        {201, {}, "", true, "the online table refused the run: status 201"},
        {409,
         {},
         "this recording was entered before",
         true,
         "the online table refused the run: this recording was entered before"},
        {422, {}, "it does not verify", true, "the online table refused the run: it does not verify"},
        {400, {}, "", true, "the online table refused the run: status 400"},
        {429, {}, "too many runs", false, "the online table is busy (too many runs); the run waits for the next start"},
        {503, {}, "", false, "the online table is busy (status 503); the run waits for the next start"},
    };
    for (const Case& c : cases) {
        const ScoreAnswer answer = host::serverAnswer(c.status, c.entered, c.error);
        EXPECT_EQ(answer.done, c.done) << c.status << " " << c.text;
        EXPECT_EQ(answer.text, c.text);
    }
    const ScoreAnswer none = host::unreachableAnswer("http://127.0.0.1:8080", "Connection refused");
    EXPECT_FALSE(none.done);
    EXPECT_EQ(none.text,
              "the online table at http://127.0.0.1:8080 cannot be reached (Connection refused); the run waits for the "
              "next start");
}

}  // namespace
