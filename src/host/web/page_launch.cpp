#include "host/web/page_launch.h"

#include <string>

#include "host/common/run_on_host.h"
#include "host/web/page_bridge.h"
#include "host/web/page_options.h"
#include "host/web/web_host.h"
#include "pc/machine.h"
#include "pc/text_export.h"

namespace host::web {

namespace {

class PageRun final : public RunnableHost {
public:
    explicit PageRun(WebHost& host) : host_(host) {}

    pc::Host& pcHost() override { return host_; }
    int finish(const pc::Machine& machine, int status) override
    {
        host_.finish(machine);
        return status;
    }
    void showTextScreen(const pc::Machine& machine, int status) override
    {
        const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), pc::TextStyle::Plain);
        web_program_ended(status, text.c_str());
    }

private:
    WebHost& host_;
};

}  // namespace

int launch(const std::vector<std::string>& args, const ProgramDescription& program)
{
    const CommandLine commandLine = parseCommandLine(args);
    if (!commandLine.options) {
        const std::string message = "tangleroo: " + commandLine.error + "\nusage: " + kSynopsis;
        web_program_ended(2, message.c_str());
        return 2;
    }
    WebHost host(*commandLine.options);
    PageRun run(host);
    // The page neither records nor replays, so its run keeps no journal.
    return runOnHost(run, program, {});
}

}  // namespace host::web
