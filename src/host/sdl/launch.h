// The window's launch: the settings file and the command line over it, its usage errors, the
// window opened and the program run in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/common/program_description.h"

namespace host::sdl {

// Returns the program's exit status (2 for a usage error, 1 without a display). A usage error
// shows `usage`, every way the launcher starts the program.
int launch(const std::vector<std::string>& args, const ProgramDescription& program, std::string_view usage);

}  // namespace host::sdl
