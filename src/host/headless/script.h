// The headless host's script: one command a line, '#' starting a comment (at the start of a
// line or after a blank). Only `wait` lets PC time pass.
//
//   wait MS                 let the program run for MS milliseconds of PC time
//   move X Y                the mouse moves until the driver reports screen pixel (X, Y)
//   nudge DX DY             raw mouse motion of DX, DY mickeys
//   press B / release B     a button goes down / up: left, right or middle
//   click X Y               move X Y, press left, wait 30, release left, wait 30
//   key K                   one key: a printable character, or esc enter backspace tab space
//                           hash up down left right home end pgup pgdn ins del f1..f12
//   type TEXT               one key per character of the rest of the line (up to a comment)
//   screenshot FILE         PNG of the screen now, without the mouse cursor or the text cursor
//   dump FILE               JSON of the PC and the game now
//   quit                    end the program as closing the window does
//   replay FILE             deliver a recording's inputs at their PC times (before any wait
//                           or input; the script's waits, dumps and screenshots go on between)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace host::headless {

struct Command {
    enum class Kind { Wait, Move, Nudge, Button, Key, Type, Screenshot, Dump, Quit, Replay };

    Kind kind = Kind::Wait;
    int line = 0;
    uint64_t ms = 0;  // Wait
    int x = 0;        // Move: pixel; Nudge: mickeys
    int y = 0;
    int button = 0;  // Button: 0 left, 1 right, 2 middle
    bool down = false;
    pc::KeyPress key;  // Key
    std::string path;  // Screenshot, Dump, Replay: the file; Type: the text, one key a character
};

struct Script {
    std::vector<Command> commands;
    // The recording that the `replay` command names; empty when there is none.
    std::string replayPath;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::optional<Script> script;
    ScriptError error;
};

ParsedScript parseScript(std::string_view text);

}  // namespace host::headless
