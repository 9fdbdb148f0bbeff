// The page's launcher: reads the page's options, runs the game on a PC bound to the web host,
// and leaves the text screen on the page when the program ends, as DOS left it on the screen.
#include <string>
#include <vector>

#include "host/web/page_bridge.h"
#include "host/web/page_options.h"
#include "host/web/web_host.h"
#include "pc/machine.h"
#include "pc/text_export.h"
#include "shell/program.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const host::web::CommandLine commandLine = host::web::parseCommandLine(args);
    if (!commandLine.options) {
        const std::string message = "tangleroo: " + commandLine.error + "\nusage: " + host::web::kSynopsis;
        web_program_ended(2, message.c_str());
        return 2;
    }
    host::web::WebHost host(*commandLine.options);
    pc::Machine machine(host);
    const int status = machine.run(tangleroo::gameMain);
    host.finish(machine);
    const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), pc::TextStyle::Plain);
    web_program_ended(status, text.c_str());
    return status;
}
