// Where the PC's picture goes in the window: the largest 4:3 rectangle that fits, centred,
// with black bars on the sides that are left over (a VGA monitor showed 320 x 200 at 4:3,
// so each pixel is 1.2 times as tall as it is wide). Also the window's first size.
#pragma once

#include "host/common/option_table.h"
#include "host/common/pointer_model.h"
#include "host/common/rect.h"
#include "host/common/settings.h"

namespace host::sdl {

using host::Rect;

// The picture at scale N is 320 N x 240 N.
constexpr int kBaseWidth = 320;
constexpr int kBaseHeight = 240;
// Smaller than this the text modes' 640 columns would lose pixels.
constexpr int kMinimumWindowWidth = host::kSmallestWindowWidth;
constexpr int kMinimumWindowHeight = host::kSmallestWindowHeight;

Rect pictureRect(int windowWidth, int windowHeight);

// The largest whole scale whose window takes at most about 80% of the usable desktop in each
// direction, and never less than the minimum window.
int firstWindowScale(int desktopWidth, int desktopHeight);

// Window pixel (x, y) as the fractions of `picture` it lies at.
host::PicturePoint picturePointAt(const Rect& picture, int x, int y);
bool contains(const Rect& rect, int x, int y);

}  // namespace host::sdl
