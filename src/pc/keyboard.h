// The BIOS keyboard buffer as DOS's console input reads it (conio kbhit and getch).
//
// Rules of the real machine kept here:
// - The BIOS buffer holds 15 keys; a key pressed while it is full is lost.
// - A key is a character code and a scan code. Printable keys and the control keys (Esc 27,
//   Enter 13, Backspace 8, Tab 9, Ctrl+letter 1..26) are read as their character code. An
//   extended key (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12) has character code 0
//   and is read as two codes: 0, then its scan code. Between the two reads the key still
//   counts as waiting.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct KeyPress {
    uint8_t code = 0;  // code page 437 character; 0 for an extended key
    uint8_t scan = 0;  // the scan code an extended key is read as
};

// The character codes that the control keys are read as, and the code that comes first for
// an extended key.
namespace key {
constexpr uint8_t kExtended = 0;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
}  // namespace key

namespace scan {
constexpr uint8_t kUp = 72;
constexpr uint8_t kDown = 80;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kHome = 71;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kPageUp = 73;
constexpr uint8_t kPageDown = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;
}  // namespace scan

class Keyboard {
public:
    static constexpr int kCapacity = 15;

    // Returns false when the buffer was full and the key is lost.
    bool press(KeyPress key);
    bool keyWaiting() const { return pendingScan_ != 0 || count_ != 0; }
    // One code as getch reads it; only valid while keyWaiting().
    uint8_t readCode();
    int buffered() const { return count_; }

private:
    std::array<KeyPress, kCapacity> buffer_{};
    int head_ = 0;
    int count_ = 0;
    uint8_t pendingScan_ = 0;
};

}  // namespace pc
