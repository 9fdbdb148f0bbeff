// The text screen the program left, shown in the terminal when it ends, as DOS left it on the
// screen: in ANSI colour when standard output is a terminal, plain text otherwise.
#pragma once

namespace pc {
class Machine;
}

namespace host {

void showTextScreenInTerminal(const pc::Machine& machine);

}  // namespace host
