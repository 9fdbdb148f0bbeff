// The options given as arguments: the window's command line (--scale 3 --mute) and the page's
// address parameters, which the page hands over in the same form. Each reader takes the rows
// of the option table that name it, and names an option as its player writes it: --scale on
// the command line, scale in the page's address.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/common/option_table.h"

namespace host {

// Reads `args` into `settings` by the rows of `options` that `reader` takes: a switch's name
// sets it, any other option's name is followed by its value. Empty, or what is wrong.
std::string readArguments(const std::vector<std::string>& args, std::span<const Option> options, OptionReader reader,
                          Settings& settings);

// The options that `reader` takes, as its usage message shows them: "[--fullscreen] [--scale N]"
// on the command line, "fullscreen&scale=N" in the page's address.
std::string argumentSynopsis(std::span<const Option> options, OptionReader reader);

}  // namespace host
