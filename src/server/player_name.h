// The name an entry is entered under: three characters, as the game's own list keeps
// initials. The game takes any character its keyboard types there (codes 32 to 255 of the
// PC's code page); over HTTP the name comes as UTF-8, and the server takes the printable
// ASCII part of that set, so that every entry shows alike on the page, in the table's HTML and
// in a terminal. Spaces count, as an Enter pressed at once leaves three.
#pragma once

#include <string>

namespace scores {

bool isPlayerName(const std::string& name);

}  // namespace scores
