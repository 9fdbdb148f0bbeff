// The game's figures drawn large for the title: mushrooms, the millipede, and the
// creatures that share the field with it.
#pragma once

#include "canvas.h"

namespace title_art {

// A mushroom standing on `baseY`, `size` pixels across its cap.
void drawMushroom(Canvas& canvas, int cx, int baseY, int size);

// One body segment of the millipede, or its head facing left or right.
void drawMillipedeSegment(Canvas& canvas, double cx, double cy, bool legsForward);
void drawMillipedeHead(Canvas& canvas, double cx, double cy, bool facingLeft);

void drawSpider(Canvas& canvas, int cx, int cy);
void drawBee(Canvas& canvas, int cx, int cy);
void drawDragonfly(Canvas& canvas, int cx, int cy);
void drawMosquito(Canvas& canvas, int cx, int cy);
void drawBeetle(Canvas& canvas, int cx, int cy);
// The player's shooter with its shot flying up to `shotTop`.
void drawShooter(Canvas& canvas, int cx, int baseY, int shotTop);

}  // namespace title_art
