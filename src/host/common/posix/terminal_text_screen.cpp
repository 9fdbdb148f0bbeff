#include "host/common/posix/terminal_text_screen.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text_export.h"

namespace host {

void showTextScreenInTerminal(const pc::Machine& machine)
{
    // The next prompt starts on a line of its own, whatever the program's last message.
    if (pc::standardErrorLineOpen()) std::fputs("\n", stderr);
    const pc::TextStyle style = isatty(STDOUT_FILENO) != 0 ? pc::TextStyle::Ansi : pc::TextStyle::Plain;
    const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), style);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace host
