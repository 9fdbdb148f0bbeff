// The page's launch: the page's options, their usage errors and the text screen the program
// left, both shown on the page, the web host opened and the program run on it.
#pragma once

#include <string>
#include <vector>

#include "host/common/program_description.h"

namespace host::web {

// Returns the program's exit status (2 for a usage error); the page is told it either way.
int launch(const std::vector<std::string>& args, const ProgramDescription& program);

}  // namespace host::web
