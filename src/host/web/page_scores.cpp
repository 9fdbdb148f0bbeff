#include "host/web/page_scores.h"

#include <cstdint>
#include <vector>

#include "host/common/parse_number.h"
#include "host/web/page_bridge.h"

namespace host::web {

namespace {

// "S R S R": a score and its rank for each game entered; none when the text is not that.
std::vector<EnteredScore> enteredScores(std::string_view text)
{
    std::vector<int64_t> numbers;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        int64_t number = 0;
        if (!parseNumber(text.substr(0, space), number)) return {};
        numbers.push_back(number);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    if (numbers.size() % 2 != 0) return {};
    std::vector<EnteredScore> entered;
    for (size_t i = 0; i < numbers.size(); i += 2) entered.push_back({numbers[i], numbers[i + 1]});
    return entered;
}

}  // namespace

PageScores::PageScores(std::string server) : server_(std::move(server))
{
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

void PageScores::gameEnded(const GameEnd& game)
{
    // As on the local list: the default options only, and a score of 0 never enters.
    if (online() && game.defaultOptions && game.score > 0) gameCounted_ = true;
}

void PageScores::atDeadline(const pc::Machine& machine, const pc::Recorder* recorder,
                            const std::function<std::string()>& gameState)
{
    if (!gameCounted_ || recorder == nullptr) return;
    gameCounted_ = false;
    const std::vector<uint8_t> run = recorder->snapshot(machine, gameState ? gameState() : std::string("{}"));
    if (!run.empty()) web_submit_run(run.data(), static_cast<int>(run.size()));
}

ScoreAnswer PageScores::answered(int status, std::string_view text) const
{
    if (status == 0) return unreachableAnswer(server_, text);
    if (status == 201) return serverAnswer(status, enteredScores(text), {});
    return serverAnswer(status, {}, text);
}

}  // namespace host::web
