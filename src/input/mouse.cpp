/*
 * Calls the mouse driver through INT 33h and turns its answers into clicks on screen regions.
 * Requests go through callDriver, and results are read from the registers it returns. The regions
 * form one shared ring, which addClickRegion extends, waitForClick walks and clearClickRegions
 * frees.
 */
#include "input/mouse.h"

#include "pc/dos.h"
#include "pc/keyboard.h"

namespace tangleroo {

ClickRegionList clickRegions;

namespace {

constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr uint16_t kLeftButtonBit = 1;
constexpr uint16_t kRightButtonBit = 2;

pc::MouseRegs callDriver(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    pc::MouseRegs regs;
    regs.ax = function;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    pc::int33(regs);
    return regs;
}

// The driver's horizontal unit in mode 13h is half a pixel.
int16_t toScreenX(uint16_t driverX) { return static_cast<int16_t>(static_cast<int16_t>(driverX) >> 1); }

uint16_t buttonBit(int16_t button) { return button == 0 ? kLeftButtonBit : kRightButtonBit; }

bool inside(const ClickRegion& region, int16_t x, int16_t y)
{
    // With left 24, right 56, top 184 and bottom 191, a hit needs x from 25 to 55 and y from 185
    // to 190.
    return region.left < x && x < region.right && region.top < y && y < region.bottom;
}

void linkEmpty(ClickRegionList& list)
{
    list.sentinel.previous = &list.sentinel;
    list.sentinel.next = &list.sentinel;
    list.head = &list.sentinel;
    list.tail = &list.sentinel;
}

}  // namespace

// The links hold the address of this object's own sentinel, so a copy would point into the
// original list; copying has to stay deleted.
ClickRegionList::ClickRegionList() : head(&sentinel), tail(&sentinel)
{
    sentinel.previous = &sentinel;
    sentinel.next = &sentinel;
}

bool mouseDriverReset() { return callDriver(0x00).ax == kDriverInstalled; }

void showMouseCursor() { callDriver(0x01); }

void hideMouseCursor() { callDriver(0x02); }

void mouseGetState(int16_t& x, int16_t& y, uint16_t& buttons)
{
    const pc::MouseRegs regs = callDriver(0x03);
    buttons = regs.bx;
    // Only x is scaled, as the vertical unit in mode 13h is one pixel: CX 200 and DX 100 give the
    // point 100, 100.
    x = toScreenX(regs.cx);
    y = static_cast<int16_t>(regs.dx);
}

void mouseSetPosition(int16_t x, int16_t y) { callDriver(0x04, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }

void mouseSetHorizontalRange(int16_t min, int16_t max)
{
    callDriver(0x07, 0, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

void mouseSetVerticalRange(int16_t min, int16_t max)
{
    callDriver(0x08, 0, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

void mouseSetMickeyRatio(int16_t horizontal, int16_t vertical)
{
    callDriver(0x0F, 0, static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}

void mouseSetDoubleSpeedThreshold(uint16_t mickeysPerSecond) { callDriver(0x13, 0, 0, mickeysPerSecond); }

void mouseDriverEnable() { callDriver(0x20); }

bool mouseButtonDown(int16_t button, int16_t& x, int16_t& y)
{
    uint16_t buttons = 0;
    mouseGetState(x, y, buttons);
    return (buttons & buttonBit(button)) != 0;
}

bool mouseButtonUp(int16_t button, int16_t& x, int16_t& y)
{
    uint16_t buttons = 0;
    mouseGetState(x, y, buttons);
    return (buttons & buttonBit(button)) == 0;
}

bool mouseLastPress(int16_t button, int16_t& x, int16_t& y)
{
    // The press count comes back in BX; asking resets it, and nothing here needs it.
    const pc::MouseRegs regs = callDriver(0x05, static_cast<uint16_t>(button));
    x = toScreenX(regs.cx);
    y = static_cast<int16_t>(regs.dx);
    return (regs.ax & buttonBit(button)) != 0;
}

void mouseReset() { callDriver(0x00); }

void mouseResetAll()
{
    mouseReset();
    clearClickRegions();
}

void initClickRegions() { linkEmpty(clickRegions); }

void addClickRegion(int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t button)
{
    ClickRegion* region = new ClickRegion;
    region->id = id;
    region->left = left;
    region->top = top;
    region->right = right;
    region->bottom = bottom;
    region->button = button;
    // In an empty list the tail is the sentinel, so the same steps also set sentinel.next and need
    // no special case. The old tail must be used before it is replaced.
    region->previous = clickRegions.tail;
    region->next = &clickRegions.sentinel;
    clickRegions.tail->next = region;
    clickRegions.sentinel.previous = region;
    clickRegions.tail = region;
}

void clearClickRegions()
{
    ClickRegion* node = clickRegions.sentinel.next;
    while (node != &clickRegions.sentinel) {
        // The link has to be read before the node that holds it is deleted.
        ClickRegion* following = node->next;
        delete node;
        node = following;
    }
    // Without this the sentinel and tail would still point at freed nodes, and the next
    // addClickRegion would write through one.
    linkEmpty(clickRegions);
}

int16_t waitForClick(int16_t& x, int16_t& y)
{
    const ClickRegion* region = &clickRegions.sentinel;
    for (;;) {
        region = region->next;
        // Steps over the sentinel when the walk wraps. With no regions this lands on the sentinel
        // again, whose empty rectangle never matches, so only Escape ends the loop.
        if (region == &clickRegions.sentinel) region = region->next;

        int16_t pressX = 0;
        int16_t pressY = 0;
        // Tests where the button went down, not where the pointer is now, so a press begun outside
        // and dragged in does not count.
        if (mouseLastPress(region->button, pressX, pressY) && inside(*region, pressX, pressY)) {
            int16_t releaseX = 0;
            int16_t releaseY = 0;
            // Spins until the release; the keyboard is not polled meanwhile, so Escape has no
            // effect while the button is held.
            while (!mouseButtonUp(region->button, releaseX, releaseY)) {
            }
            if (inside(*region, releaseX, releaseY)) {
                x = releaseX;
                y = releaseY;
                return region->id;
            }
        }

        // kbhit comes first because getch would otherwise block and stop the polling of the
        // regions.
        if (pc::kbhit() && pc::getch() == pc::key::kEscape) return 0;
    }
}

}  // namespace tangleroo
