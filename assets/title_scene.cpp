#include "title_scene.h"

#include "logo.h"
#include "palette_indexes.h"

namespace title_art {

void drawTitleScene(Canvas& canvas)
{
    drawLogo(canvas, 14);
}

}  // namespace title_art
