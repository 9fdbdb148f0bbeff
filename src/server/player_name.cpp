/*
 * Accepts a name of exactly three bytes, each from 32 (space) to 126 (tilde).
 */
#include "server/player_name.h"

#include <algorithm>

namespace scores {

bool isPlayerName(const std::string& name)
{
    constexpr size_t kLength = 3;
    return name.size() == kLength && std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

}  // namespace scores
