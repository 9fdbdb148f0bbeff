// The options explained to the player: the help's lines for a command line's options, and
// the lines for the settings file's keys that the help and a new settings file show.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/common/option_table.h"

namespace host {

// One line for each of `options` that the window's command line takes:
//   "  --sensitivity F      mickeys per pixel of pointer motion (LEAST to MOST)"
std::string commandLineHelp(std::span<const Option> options);

// One line for each key of the settings file, after `prefix`:
//   "sensitivity = LEAST to MOST (default 1): mickeys per pixel of pointer motion"
std::string settingsFileHelp(std::string_view prefix);

}  // namespace host
