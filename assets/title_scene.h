// The whole title picture: the name, a night over the mushroom field with the game's
// creatures, and the menu's four buttons along the bottom.
#pragma once

#include "canvas.h"

namespace title_art {

void drawTitleScene(Canvas& canvas);

}  // namespace title_art
