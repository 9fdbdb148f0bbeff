// The headless host's launch: `tangleroo --headless SCRIPT [OPTIONS]` or `--headless --replay
// FILE [--verify]`, its usage errors, its host opened and the program run on it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/common/program_description.h"

namespace host::headless {

// `args` follow --headless; returns the program's exit status (2 for a usage error). The
// host's messages go to `errors` (the program's own, and its text screen, to its standard
// error and output).
int launch(const std::vector<std::string>& args, const ProgramDescription& program, std::ostream& errors);

}  // namespace host::headless
