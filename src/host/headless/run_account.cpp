/*
 * Turns what was gathered about a run into one line of JSON, and provides the hash by which two
 * game states can be compared without keeping their text.
 */
#include "host/headless/run_account.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace host::headless {

namespace {

// Sixteen digits and the closing zero fill the 17 bytes: 255 gives "00000000000000ff". Hashes go
// out as text because many JSON readers lose digits of whole numbers above 2^53.
std::string hex(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

uint64_t textHash(std::string_view text)
{
    uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        // Without the cast a byte such as 0xE9 would be negative where char is signed and would
        // flip the upper 56 bits too, so the hash would depend on the platform. The multiplication
        // wraps at 64 bits.
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

std::string accountJson(const RunAccount& account)
{
    using Json = nlohmann::ordered_json;
    Json json;
    json["status"] = account.status;
    json["endUs"] = account.endUs;
    json["finalStateHash"] = hex(account.finalStateHash);
    // Optional values that are not set leave their key out rather than writing null; "games" is
    // written even when it is empty.
    if (account.replay) {
        Json replay = Json::object();
        if (account.replay->recordedEndUs) replay["recordedEndUs"] = *account.replay->recordedEndUs;
        if (account.replay->verified) replay["verified"] = *account.replay->verified;
        replay["difference"] = account.replay->difference;
        json["replay"] = std::move(replay);
    }
    Json games = Json::array();
    for (const AccountedGame& game : account.games) {
        games.push_back({{"score", game.end.score},
                         {"level", game.end.level},
                         {"defaultOptions", game.end.defaultOptions},
                         {"stateHash", hex(game.stateHash)}});
    }
    json["games"] = std::move(games);
    return json.dump() + "\n";
}

}  // namespace host::headless
