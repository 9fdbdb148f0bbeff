// The window as a module of its own (tangleroo-window.so), which the program loads only for a
// run that opens a window. SDL, Xlib, the sound server's client and libcurl bring some eighty
// libraries whose start-up alone takes the program megabytes before main; so a headless run,
// --help, --version and every refused file never load them. The launch checks the run first
// (the command line, the settings, a replay's file), then loads the module and hands it the
// checked run. The module holds the window host alone: it reaches the PC and the host kit in
// the program that loads it, which exports them, so that one PC runs the one game.
#pragma once

namespace host {
struct ProgramDescription;
class RunJournal;
class SettingsFile;
}  // namespace host

namespace host::sdl {

struct Options;

// A run that the launch has checked, for the window to open and run.
struct CheckedRun {
    const Options& options;
    SettingsFile& settings;
    RunJournal& journal;
    const ProgramDescription& program;
};

// The module's file and what it exports: the version it was built as, and the entry that opens
// the window and runs the program in it, returning the exit status (1 without a display).
inline constexpr char kWindowModuleFile[] = "tangleroo-window.so";
inline constexpr char kWindowModuleVersion[] = "tangleroo_window_version";
inline constexpr char kWindowModuleEntry[] = "tangleroo_window_run";
using WindowEntry = int (*)(const CheckedRun& run);

}  // namespace host::sdl
