// The DOS-era services the game calls, by their DOS meaning: video BIOS, VGA memory and DAC,
// console text (stdio and conio), keyboard, INT 33h mouse driver, PC speaker, BIOS clock,
// calendar. Each call reaches the PC that is running now (pc::Machine::current()); the game
// includes this header and nothing from the hosts.
//
// Cost model: every call here costs one quantum (1 microsecond) of PC time, except where
// noted (delay, spin, the whole-tick mouse reset), and may let the host act at that moment.
// A read of the mouse (INT 33h 03h, 05h, 06h, with the driver installed) or of the keyboard
// (kbhit, getch) costs pc::Machine::kInputReadUs, 250 us: the PC time that the program's
// own drawing took between its reads on the PC it was written for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// ---- Program -------------------------------------------------------------------------
// Ends the program at once with this exit status, as DOS exit() did. Unwinds to the
// launcher (it throws pc::ProgramExit), so nothing after the call runs.
[[noreturn]] void exitProgram(int status);

// ---- DOS files -------------------------------------------------------------------------
// The game's files by their DOS names, case-blind, in the places the machine was given (see
// pc/file_places.h); the streams are the C library's. None of these costs PC time. While the
// PC holds its files in memory (a replay), these reach those files, and the disk is not
// touched.
// fopen and remove on DOS names.
std::FILE* openFile(const char* name, const char* mode);
bool removeFile(const char* name);
// fopen(name, "rb") for a file the program reads its data from. Only a regular file opens:
// a directory, a FIFO or a device of that name is taken as absent (nullptr, errno ENOENT),
// at once, because a FIFO with no writer would hold the open forever and a directory
// would read as an empty file. A file larger than `largestBytes` does not open either
// (errno EFBIG): a reader given one of the program's files of no stated size would otherwise
// read on for as long as the file lasts. Any other failure leaves its own errno.
std::FILE* openFileForReading(const char* name, uint64_t largestBytes = UINT64_MAX);
// INT 21h AH=56h, rename, with the directory that holds `to` committed to the disk after
// it, so that the new name survives a power cut as DOS's written directory sector did.
// 0, or the errno value of the step that failed.
int renameFile(const char* from, const char* to);
// Writes the text unbuffered to the standard error handle (2), the program's own stderr.
void writeStderr(const char* text);
// For the launcher: whether the last text written there left its line open.
bool standardErrorLineOpen();
// INT 21h AH=68h, commit file: flushes the stream and has DOS write the file's data out to
// the disk, so that it survives a crash or a power cut. False when either step fails.
bool commitFile(std::FILE* file);
// INT 21h AX=4300h, get file attributes: whether `name` is there and read-only. On the disk
// that is its mode, not whether this process could write it (root may write anything): a
// file whose owner may not write it was made read-only on purpose.
bool fileIsReadOnly(const char* name);
// Where `name` leads on the host, for a message that must say where a file could not be
// made: its path on the disk, or the name itself while the PC holds it in memory.
std::string filePlace(const char* name);

// Saves `size` bytes as the whole of `name`, so that a crash, a full disk or a power cut at
// any moment leaves either the old file or the new one, whole: the bytes go into `tempName`
// beside it (one that is there is what an interrupted save left, and is removed first), are
// committed to the disk, and that file is renamed over `name`, its directory committed
// after. The new file keeps the old one's permissions. A `name` that is a link to a file is
// saved where the link leads, `tempName` then beside its target; the temporary file itself
// is always made anew, never written through a link. On a failure nothing of the temporary
// file is left and `name` is untouched.
struct FileSaveFailure {
    int error = 0;  // 0: saved; else the errno value of the step that failed
    // Which of the two files the failure concerns: `name`, or `tempName` when that could not
    // be made (a directory of that name in the way).
    bool atTemporary = false;
};
FileSaveFailure saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size);

// INT 21h AH=5Ch, lock: the program takes `name` (a file that other programs share) for
// itself alone, so that it can read the file, change it and write it back without losing
// what another wrote in between; one file at a time. On the disk the lock is an advisory
// lock on the directory that holds the file (where a link leads, for a link to a file):
// every program of this kind that updates a file there takes it first, and the directory,
// unlike a file replaced by each save, stays the same one. While another program holds it
// this waits, up to kLockWaitMs. A host that keeps the program's files in storage of its own
// (the page's browser storage) takes the lock there instead, bringing in what other programs
// stored. Files the PC holds in memory (a replay's) are the program's alone and need no
// lock. 0, or the errno value of the failure (EWOULDBLOCK when the wait ran out).
constexpr int kLockWaitMs = 10000;
int lockFile(const char* name);
// Lets the lock go. 0, or the errno value of a host's failure to keep what was written under
// it (on the disk it was kept as it was written).
int unlockFile();

// ---- Video BIOS (INT 10h) and VGA memory ---------------------------------------------
constexpr uint8_t kModeText40 = 0x01;
constexpr uint8_t kModeText80 = 0x03;
constexpr uint8_t kModeGraphics = 0x13;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kVgaBytes = kScreenWidth * kScreenHeight;

// INT 10h AH=00h. Clears the screen; mode 13h also loads the BIOS default DAC table.
void setVideoMode(uint8_t mode);
// Segment A000h in mode 13h: 64000 bytes, pixel (x, y) at 320 y + x. Always valid; the
// game writes it directly. Free of cost (memory, not a service).
uint8_t* vgaMemory();
// INT 10h AX=1012h: load `count` DAC registers from `first`, 3 bytes (r, g, b) each; the
// DAC keeps the low six bits of every byte.
void setDacBlock(int first, int count, const uint8_t* rgb);

// ---- Console: DOS standard output (stdio) ---------------------------------------------
// printf on the standard output at the text cursor. Supports %d %i %u %lu %ld %s %c %x %%
// with widths and the '-' flag. In mode 13h each character goes through the BIOS teletype
// (index 7 on a cell painted 0); in the text modes it keeps each cell's attribute.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// fflush(stdin): drops what the standard input stream has buffered from line input.
void flushStdin();
// scanf("%i", &value) on the standard input stream, which is filled by the console's line
// input (echoed at the cursor, DOS editing, ended by Enter). Skips leading white space,
// empty lines included; accepts a sign, then decimal, octal after 0, hexadecimal after
// 0x. Returns 1 when a number was converted; 0 when the input does not begin with one
// (the offending text stays buffered, as with the C library).
int scanfInt(int* value);

// ---- Console: conio (direct console text) ---------------------------------------------
// The colours textcolor and textbackground take: the text modes' sixteen, of which the
// background can show the first eight.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kDarkGrey = 8;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
// Added to a text colour: the text blinks.
constexpr int kBlink = 128;

void gotoxy(int column, int row);  // cells from 1
int wherex();
int wherey();
void textcolor(int color);       // 0..15, +128 blink
void textbackground(int color);  // 0..7
void clrscr();                   // clears with the current attribute, cursor to 1,1
void clreol();                   // clears from the cursor to the end of its row
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one character with the current attribute at the cursor (conio putch).
void putch(int character);

// ---- Keyboard (BIOS buffer through conio) ----------------------------------------------
// kbhit: is a key waiting? getch: read one without echo, waiting if need be. Printable
// keys give their code page 437 code; an extended key gives 0, then its scan code.
bool kbhit();
int getch();

// ---- Mouse driver (INT 33h) ----------------------------------------------------------
struct MouseRegs {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
};
// One call of the driver with the function number in ax; results come back in the same
// registers. With no driver installed every call leaves the registers as they were
// (function 00h then reports ax = 0).
void int33(MouseRegs& regs);

// ---- PC speaker ----------------------------------------------------------------------
// sound(hz): program the PIT with divisor 1193180 / hz and switch the speaker on; the
// speaker then sounds 1193182 / divisor Hz. Does nothing for hz <= 18. nosound: off.
void sound(unsigned hz);
void nosound();
// Blocking wait of `ms` milliseconds of PC time.
void delay(unsigned ms);

// ---- Clock ---------------------------------------------------------------------------
// The BIOS tick count at 0040:006C, 1193182 / 65536 ticks a second.
uint32_t biosTicks();
// A busy wait of `iterations` empty rounds: costs a quantum a round and does nothing else.
void spin(uint32_t iterations);
// time(NULL): calendar seconds.
int64_t calendarSeconds();
struct Date {
    int year = 0;   // e.g. 2000
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};
// getdate(): the system date.
Date systemDate();

}  // namespace pc
