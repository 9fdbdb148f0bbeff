#include "host/headless/run_account.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace host::headless {

std::string accountJson(const RunAccount& account)
{
    using Json = nlohmann::ordered_json;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(account.finalStateHash));
    Json json;
    json["status"] = account.status;
    json["endUs"] = account.endUs;
    json["finalStateHash"] = hash;
    if (account.replay) {
        Json replay = Json::object();
        if (account.replay->recordedEndUs) replay["recordedEndUs"] = *account.replay->recordedEndUs;
        if (account.replay->verified) replay["verified"] = *account.replay->verified;
        replay["difference"] = account.replay->difference;
        json["replay"] = std::move(replay);
    }
    Json games = Json::array();
    for (const GameEnd& game : account.games) {
        games.push_back({{"score", game.score}, {"level", game.level}, {"defaultOptions", game.defaultOptions}});
    }
    json["games"] = std::move(games);
    return json.dump() + "\n";
}

}  // namespace host::headless
