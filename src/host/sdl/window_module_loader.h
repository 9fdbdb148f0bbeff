// Finds the window's module where the program keeps its own libraries and loads it, for a run
// that the launch has checked and that opens a window.
#pragma once

#include <string>
#include <string_view>

#include "host/sdl/window_module.h"

namespace host::sdl {

struct LoadedWindowModule {
    // Null when the module is missing, cannot be loaded or is another version's.
    WindowEntry entry = nullptr;
    // Then one line for the player that names the module and why.
    std::string error;
};

// The module of the program's `version`; once loaded it stays for the rest of the process.
LoadedWindowModule loadWindowModule(std::string_view version);

}  // namespace host::sdl
