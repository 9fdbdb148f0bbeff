// The player's own directories for the program, by the XDG base directory rules: the data
// under $XDG_DATA_HOME (else ~/.local/share), the settings under $XDG_CONFIG_HOME (else
// ~/.config), each in a "tangleroo" directory. A variable that is empty or not an absolute
// path is ignored, as the rules ask. Empty when there is no home directory to be found.
#pragma once

#include <filesystem>

namespace host {

std::filesystem::path homeDirectory();
std::filesystem::path userDataDirectory();
std::filesystem::path userConfigDirectory();

}  // namespace host
