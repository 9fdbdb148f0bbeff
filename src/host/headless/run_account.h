// The account of a headless run (--account FILE), for a program that reads it rather than a
// person, such as the score server's check of a submitted recording: every game that ended in
// the run (its score, its level, whether it was played with the options that let it enter the
// high-score list), how the run ended and the hash of its final state, and for a replay what
// the recording claimed and whether the replay verified against it. One JSON object:
//
//   {"status": 0, "endUs": 61234000, "finalStateHash": "0123456789abcdef",
//    "replay": {"recordedEndUs": 61234000, "verified": true, "difference": ""},
//    "games": [{"score": 1234, "level": 2, "defaultOptions": true, "stateHash": "89abcdef01234567"}]}
//
// "replay" is there only for a replay, "recordedEndUs" only when the recording has a trailer,
// "verified" only with --verify. A game's "stateHash" is the FNV-1a hash of the game's state
// (the dump's "game" object) at its end: the same play gives the same hash whatever else its
// recording holds, so that a score table can enter each game once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/game_end.h"

namespace host::headless {

struct ReplayAccount {
    std::optional<uint64_t> recordedEndUs;
    std::optional<bool> verified;
    std::string difference;
};

struct AccountedGame {
    GameEnd end;
    uint64_t stateHash = 0;
};

struct RunAccount {
    int status = 0;
    uint64_t endUs = 0;
    uint64_t finalStateHash = 0;
    std::optional<ReplayAccount> replay;
    std::vector<AccountedGame> games;
};

std::string accountJson(const RunAccount& account);
// FNV-1a, 64 bits, of `text`.
uint64_t textHash(std::string_view text);

}  // namespace host::headless
