// The game's name in large bevelled letters, the way arcade cabinets of the time lettered
// their titles: a bright gradient face, a deep extrusion and a black outline.
#pragma once

#include "canvas.h"

namespace title_art {

// The letters' top edge at `top`, centred across the picture.
void drawLogo(Canvas& canvas, int top);

}  // namespace title_art
