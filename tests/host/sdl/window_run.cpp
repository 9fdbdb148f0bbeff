/*
 * Runs a test's program on a PC machine behind the real window host in a child process, whose exit
 * status and final text screen the parent reads back through `Process`.
 */
#include "host/sdl/window_run.h"

#include <cstdio>
#include <iostream>

#include "host/sdl/sdl_host.h"
#include "pc/machine.h"
#include "pc/text_export.h"

namespace tangleroo::testing {

namespace {

int runInWindow(const WindowRunSetup& setup, const std::function<int()>& program)
{
    // Stays 1 when no host opens, so that failure reaches `wait()` as a failed run.
    int status = 1;
    auto host = host::sdl::SdlHost::open(setup.options, std::cerr);
    if (host) {
        // Declared before the machine, so that it is destroyed after the machine using it.
        const std::unique_ptr<pc::Host> wrapper = setup.wrapHost ? setup.wrapHost(*host) : nullptr;
        pc::Machine machine(wrapper ? *wrapper : *host);
        status = machine.run(program);
        const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), pc::TextStyle::Plain);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return status;
}

}  // namespace

WindowRun::WindowRun(const WindowRunSetup& setup, const std::function<int()>& program)
{
    ProcessSetup child{.args = {},
                       .directory = directory(),
                       .environment = {{"DISPLAY", setup.display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}};
    child.environment.insert(child.environment.end(), setup.environment.begin(), setup.environment.end());
    // The lambda refers to the constructor's arguments, so it must not be kept for a later call.
    process_ = std::make_unique<Process>(child, [&setup, &program] { return runInWindow(setup, program); });
}

}  // namespace tangleroo::testing
