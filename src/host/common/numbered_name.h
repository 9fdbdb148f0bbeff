// The names of the files that the window's keys make in the current directory, screenshots
// and recordings: tangleroo-0001.png, tangleroo-0002.png and so on, the first that no file
// has yet, so that none is ever written over.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

// What became of one name: a file had it, the new file has it now, or making it failed.
enum class NameClaim { Taken, Claimed, Failed };

struct NumberedName {
    std::string name;  // the last name offered
    NameClaim claim = NameClaim::Taken;
};

// Offers tangleroo-0001`extension` to tangleroo-9999`extension` in turn to `claim`, which
// makes the file under that name unless a file has it, until it has made it or failed; Taken
// when every name was.
NumberedName claimNumberedName(std::string_view extension, const std::function<NameClaim(const std::string&)>& claim);
// Says that every name was taken.
std::string everyNumberedNameTaken(std::string_view extension);

}  // namespace host
