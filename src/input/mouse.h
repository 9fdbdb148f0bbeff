// The mouse: one thin operation per INT 33h driver service, button queries for one chosen
// button, and the list of clickable screen regions with the loop that waits for a click.
//
// Positions handed to the game are screen pixels: in mode 13h the driver's horizontal unit
// is half a pixel, so x is halved (rounding down). Values handed to the driver are in its
// own units. Button numbers: 0 is the left button, any other value the right one.
#pragma once

#include <cstdint>

namespace tangleroo {

// ---- Driver services ------------------------------------------------------------------
// 00h: true when a driver is installed. Also hides the cursor and restores its defaults.
bool mouseDriverReset();
void showMouseCursor();  // 01h
void hideMouseCursor();  // 02h
// 03h: position in screen pixels and the raw button mask (bit 0 left, bit 1 right).
void mouseGetState(int16_t& x, int16_t& y, uint16_t& buttons);
void mouseSetPosition(int16_t x, int16_t y);                     // 04h, driver units
void mouseSetHorizontalRange(int16_t min, int16_t max);          // 07h, driver units
void mouseSetVerticalRange(int16_t min, int16_t max);            // 08h
void mouseSetMickeyRatio(int16_t horizontal, int16_t vertical);  // 0Fh, mickeys per 8 pixels
void mouseSetDoubleSpeedThreshold(uint16_t mickeysPerSecond);    // 13h
void mouseDriverEnable();                                        // 20h

// ---- Button queries (each one driver call) --------------------------------------------
// Write the current position; true when the button is down (up).
bool mouseButtonDown(int16_t button, int16_t& x, int16_t& y);
bool mouseButtonUp(int16_t button, int16_t& x, int16_t& y);
// Writes the position of the button's last press; true when the button is down now.
bool mouseLastPress(int16_t button, int16_t& x, int16_t& y);

// Resets the driver and ignores whether it answered.
void mouseReset();
// Resets the driver and frees every click region.
void mouseResetAll();

// ---- Click regions --------------------------------------------------------------------
// A point is inside only when left < x < right and top < y < bottom: the border rows and
// columns do not count.
struct ClickRegion {
    int16_t id = 0;  // returned by waitForClick; callers use 1 and up, 0 stands for Escape
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    int16_t button = 0;  // the button that clicks the region
    ClickRegion* previous = nullptr;
    ClickRegion* next = nullptr;
};

// A circular doubly linked list around a sentinel that holds no region (its rectangle is
// empty, so no position is ever inside it). Regions are appended at the tail, so the list
// keeps the order of definition; each is a heap node owned by the list.
struct ClickRegionList {
    ClickRegionList();
    ClickRegionList(const ClickRegionList&) = delete;
    ClickRegionList& operator=(const ClickRegionList&) = delete;

    ClickRegion sentinel;
    ClickRegion* head;
    ClickRegion* tail;
};

extern ClickRegionList clickRegions;

// Empties the list without freeing anything: for start-up, before any region exists.
void initClickRegions();
void addClickRegion(int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t button);
void clearClickRegions();
// Polls the regions in order, cyclically, one region and the keyboard per pass. A region is
// clicked when its button goes down inside it and comes up inside it; then x, y receive the
// position where the button came up and the region's id is returned. Escape returns 0 and
// leaves x, y alone; other keys are dropped.
int16_t waitForClick(int16_t& x, int16_t& y);

}  // namespace tangleroo
