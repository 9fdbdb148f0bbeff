/*
 * Counts up from 1 and lets the caller's `claim` try each name, stopping at the first answer other
 * than Taken, so a failure ends the search just as a success does.
 */
#include "host/common/numbered_name.h"

namespace host {

namespace {

constexpr int kMostNumbers = 9999;

std::string numberedName(int number, std::string_view extension)
{
    std::string digits = std::to_string(number);
    // Pads to four digits, 7 to "0007"; a fifth digit would make the unsigned count wrap round, so
    // kMostNumbers must stay below 10000.
    digits.insert(0, 4 - digits.size(), '0');
    return "tangleroo-" + digits + std::string(extension);
}

}  // namespace

NumberedName claimNumberedName(std::string_view extension, const std::function<NameClaim(const std::string&)>& claim)
{
    NumberedName result;
    for (int number = 1; number <= kMostNumbers; ++number) {
        result.name = numberedName(number, extension);
        result.claim = claim(result.name);
        if (result.claim != NameClaim::Taken) break;
    }
    return result;
}

std::string everyNumberedNameTaken(std::string_view extension)
{
    return "every name from " + numberedName(1, extension) + " to " + numberedName(kMostNumbers, extension) +
           " is taken";
}

}  // namespace host
