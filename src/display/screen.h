// The screen, the two screen-sized buffers and the whole-screen copies.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace tangleroo {

// The game draws on mode 13h's screen, and its two buffers are that screen's size.
using pc::kScreenHeight;
using pc::kScreenWidth;
constexpr int kScreenBytes = pc::kVgaBytes;

// The playfield without moving figures, and the title picture; obtained at start-up,
// released at the end of main.
extern uint8_t* BackgroundBuffer;
extern uint8_t* PictureBuffer;

// Video memory of mode 13h.
uint8_t* screen();

void setVideoMode(uint8_t mode);
void showPlayfield();
void fillScreen(uint8_t index);

}  // namespace tangleroo
