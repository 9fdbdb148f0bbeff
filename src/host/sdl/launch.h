// The window's launch: the settings file and the command line over it, its usage errors and a
// replay's file checked, then the window's module loaded to open the window and run the
// program in it (host/sdl/window_module.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/common/program_description.h"

namespace host::sdl {

// Returns the program's exit status (2 for a usage error or a refused recording, 1 without a
// display or the window's module). A usage error shows `usage`, every way the launcher starts
// the program.
int launch(const std::vector<std::string>& args, const ProgramDescription& program, std::string_view usage);

}  // namespace host::sdl
