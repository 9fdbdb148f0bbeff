// The DOS services of pc/dos.h on the machine that is current.
#include "pc/dos.h"

#include <cstdarg>

#include "pc/machine.h"
#include "pc/print_format.h"

namespace pc {

namespace {

// Looked up afresh on each call and not kept, so a service reaches whichever machine is current at
// that moment.
Machine& pc() { return Machine::current(); }

// DOS's standard output is a text-mode stream: the runtime writes each '\n' as CR LF.
class StdoutSink final : public CharacterSink {
public:
    explicit StdoutSink(Console& console) : console_(console) {}
    void put(char character) override
    {
        if (character == '\n') console_.teletype('\r');
        console_.teletype(static_cast<uint8_t>(character));
    }

private:
    Console& console_;
};

// Unlike StdoutSink, passes '\n' through as a bare LF, so cprintf text moves down in the same
// column unless the format also holds '\r'.
class ConioSink final : public CharacterSink {
public:
    explicit ConioSink(Console& console) : console_(console) {}
    void put(char character) override { console_.conioPut(static_cast<uint8_t>(character)); }

private:
    Console& console_;
};

}  // namespace

void exitProgram(int status) { throw ProgramExit{status}; }

void setVideoMode(uint8_t mode)
{
    Machine& m = pc();
    // Charged before the mode is checked, so an unsupported mode still costs its quantum while
    // screen and cursor stay as they were.
    m.service();
    // The modes this PC's adapter has; the BIOS ignores the others.
    if (mode != kModeText40 && mode != kModeText80 && mode != kModeGraphics) return;
    m.video().setMode(mode);
    // The cursor is kept by the console, not the video, so it has to be reset here: column 60 of
    // an 80-column screen would lie outside the 40-column grid.
    m.console().home();
}

uint8_t* vgaMemory() { return pc().video().vga(); }

void setDacBlock(int first, int count, const uint8_t* rgb)
{
    Machine& m = pc();
    m.service();
    m.video().setDacBlock(first, count, rgb);
}

int printf(const char* format, ...)
{
    Machine& m = pc();
    // Charged once for the whole call, however many characters the format yields.
    m.service();
    StdoutSink sink(m.console());
    va_list args;
    va_start(args, format);
    const int written = formatPrint(sink, format, args);
    va_end(args);
    return written;
}

void flushStdin()
{
    Machine& m = pc();
    m.service();
    m.console().flushStdin();
}

int scanfInt(int* value)
{
    Machine& m = pc();
    m.service();
    return m.console().scanfInt(value);
}

void gotoxy(int column, int row)
{
    Machine& m = pc();
    m.service();
    m.console().gotoxy(column, row);
}

int wherex()
{
    Machine& m = pc();
    m.service();
    return m.console().wherex();
}

int wherey()
{
    Machine& m = pc();
    m.service();
    return m.console().wherey();
}

void textcolor(int color)
{
    Machine& m = pc();
    m.service();
    m.console().textcolor(color);
}

void textbackground(int color)
{
    Machine& m = pc();
    m.service();
    m.console().textbackground(color);
}

void clrscr()
{
    Machine& m = pc();
    m.service();
    m.console().clrscr();
}

void clreol()
{
    Machine& m = pc();
    m.service();
    m.console().clreol();
}

int cprintf(const char* format, ...)
{
    Machine& m = pc();
    m.service();
    ConioSink sink(m.console());
    va_list args;
    va_start(args, format);
    const int written = formatPrint(sink, format, args);
    va_end(args);
    return written;
}

void putch(int character)
{
    Machine& m = pc();
    m.service();
    // Keeps the low eight bits: 0x141 is written as code 0x41.
    m.console().conioPut(static_cast<uint8_t>(character));
}

bool kbhit()
{
    Machine& m = pc();
    m.beforeInputRead();
    if (m.keyboard().keyWaiting()) {
        m.inputRead();
        return true;
    }
    // With no key waiting the call goes through inputPoll() and then looks again, so a key that
    // arrives during the poll is reported by this call and not the next.
    m.inputPoll();
    return m.keyboard().keyWaiting();
}

int getch()
{
    Machine& m = pc();
    m.beforeInputRead();
    m.inputRead();
    return m.readOneKey();
}

void int33(MouseRegs& regs)
{
    Machine& m = pc();
    MouseDriver& mouse = m.mouse();
    if (!mouse.installed()) {
        m.service();
        mouse.call(regs);
        return;
    }
    // The calls that read mouse state. The poll comes before mouse.call(), so the registers are
    // filled from the state after it.
    if (regs.ax == 0x03 || regs.ax == 0x05 || regs.ax == 0x06) {
        m.beforeInputRead();
        m.inputPoll();
        mouse.call(regs);
        return;
    }
    // Noted before the call, because the driver returns its results in the same registers and may
    // overwrite ax.
    const bool reset = regs.ax == 0x00;
    m.service();
    mouse.call(regs);
    if (reset) {
        // A driver's reset took a while; this one ends just after the next clock tick.
        const uint64_t tick = BiosClock::ticksSinceStart(m.nowUs());
        // The wait depends on how far the current tick has run: at 100000 us, with the next tick
        // starting at 109851 us, it is 109851 + 1 - 100000 = 9852 us.
        m.advance(BiosClock::tickStartUs(tick + 1) + 1 - m.nowUs());
    }
}

void sound(unsigned hz)
{
    Machine& m = pc();
    m.service();
    m.speaker().sound(hz);
}

void nosound()
{
    Machine& m = pc();
    m.service();
    m.speaker().nosound();
}

// Widened before multiplying, since 5000000 ms is 5000000000 us, more than 32 bits hold. There is
// no service() call, as the wait itself is the cost.
void delay(unsigned ms) { pc().wait(static_cast<uint64_t>(ms) * 1000); }

uint32_t biosTicks()
{
    Machine& m = pc();
    m.service();
    return m.clock().ticks(m.nowUs());
}

void spin(uint32_t iterations) { pc().busyWait(iterations); }

int64_t calendarSeconds()
{
    Machine& m = pc();
    m.service();
    return m.calendarSeconds();
}

Date systemDate()
{
    Machine& m = pc();
    m.service();
    // Derived from the same seconds that calendarSeconds() returns, so date and time come from one
    // clock.
    return BiosClock::dateOf(m.calendarSeconds());
}

}  // namespace pc
