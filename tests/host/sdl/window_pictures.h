// What the window tests compare the window with: pictures the headless host shows, laid out
// as the window lays them out, and the title they wait for before they act on the menu.
#pragma once

#include <utility>

#include "host/sdl/picture_layout.h"
#include "support/scenario.h"
#include "support/window/x_session.h"

namespace tangleroo::testing {

const Screenshot& headlessTitle();
// The centre of every pixel of the picture, laid out in the window's real size, has the
// title's colour; the mouse arrow may cover a few.
bool showsWholeTitle(const Capture& shot);
// Every picture pixel's centre in the window has exactly `expected`'s colour.
bool showsExactly(const Capture& shot, const Screenshot& expected);

// The window pixel at the middle of picture pixel (x, y) of a 320 x 200 picture.
std::pair<int, int> windowPixel(const host::sdl::Rect& rect, int x, int y);
// `picture` with the driver's arrow at (x, y), by the driver's mask rule on palette indexes.
Screenshot withArrow(Screenshot picture, int x, int y);

// The window's lines over the picture: a message, the hint at a wait for a key, the pause.
enum class Band { Bottom, Middle };
// Whether the window shows its box for such a line in that band of the picture.
bool boxIn(const Capture& shot, Band band);

}  // namespace tangleroo::testing
