// The drawing convention of every moving figure: a non-zero image byte is written to the
// screen, a zero byte lets the background buffer's pixel show; erasing copies pixels back
// from the background buffer. Figures never write the background buffer; only the
// mushroom field's opaque cells do.
#pragma once

#include <cstdint>

namespace tangleroo {

// Which limits a figure applies: rows 8..199 (below the status line), columns 0..319.
enum Clip : uint8_t {
    kClipNone = 0,
    kClipRows = 1,
    kClipColumns = 2,
    kClipBoth = kClipRows | kClipColumns,
};

// Draws an image `width` pixels wide and `height` high with its top-left corner at (x, y).
void drawImage(int x, int y, const uint8_t* image, int width, int height, Clip clip);
// Restores a box of the screen from the background buffer.
void restoreBox(int x, int y, int width, int height, Clip clip);

// Mushroom cells and score digits are not figures: every byte of the image is written, 0
// included, into `target` (the screen or the background buffer). No clipping.
void drawOpaque(uint8_t* target, int x, int y, const uint8_t* image, int width, int height);

}  // namespace tangleroo
