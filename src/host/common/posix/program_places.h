// Where the program's files live, decided once at start for every host.
//
// When the current directory holds the title picture, everything happens there, as it did on
// DOS: the picture is read and the high-score list kept beside it. Otherwise, when the
// program is installed (its data directory, found relative to the executable so that an
// installed tree can be moved, holds the picture), the picture is read from there and the
// list is kept in the player's data directory. A program that is not installed and finds no
// picture works in the current directory, where the game then says what is missing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_places.h"

namespace host {

pc::FilePlaces chooseProgramPlaces(std::string_view pictureName);

// Where the program keeps libraries of its own (the window's module), in the order to look:
// the installed library directory, found from the program as the data directory is, then the
// program's own directory, as a build tree has it. Empty when the program cannot tell where
// it is.
std::vector<std::filesystem::path> programLibraryDirectories();

// The README as installed beside the program (in share/doc/tangleroo/), or empty.
std::filesystem::path installedReadme();

// When no place holds the picture: one line for the player that names where it was looked
// for (the current directory and the installed data directory); else empty.
std::string missingPictureLine(std::string_view pictureName);

}  // namespace host
