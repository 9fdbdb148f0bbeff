// A Microsoft-compatible mouse driver (INT 33h), with the driver's own state.
//
// Rules of the real driver kept here:
// - Positions are virtual coordinates, 0..639 x 0..199 in every mode this PC has. Reported
//   positions are rounded down to the mode's granularity: 2 horizontally in mode 13h (a
//   pixel is two units), a whole cell in the text modes (16 x 8 in mode 1, 8 x 8 in mode 3).
// - 00h reset: AX = FFFFh, BX = 2 buttons. Position in the middle (320, 100), ranges the
//   whole screen, mickey ratio 8 horizontally and 16 vertically, double-speed threshold 64,
//   press and release counts and positions 0, cursor hidden (show counter -1). With no
//   driver installed, every call leaves the registers as they were (00h: AX = 0 then).
// - 01h increments the show counter only while it is below 0; the cursor shows at 0. 02h
//   decrements it, so nested hides need as many shows.
// - 03h: BX = buttons (bit 0 left, 1 right, 2 middle), CX, DX = position.
// - 04h sets the position, clamped to the ranges in force.
// - 05h / 06h (BX = button 0 left, 1 right, 2 middle): AX = buttons now, BX = presses /
//   releases of that button since the last such call (then 0), CX, DX = where the last one
//   happened. Other button numbers return zeros.
// - 07h / 08h set the horizontal / vertical range; min and max are swapped when min > max,
//   and the position is moved inside.
// - 0Fh sets mickeys per 8 pixels; a ratio of 0 is ignored. Motion adds mickeys * 8 / ratio
//   to the position, keeping the signed remainder so that slow motion is not lost.
// - 13h sets the double-speed threshold (0 = 64). Drivers of the time stored it; this one
//   stores it too and never doubles.
// - 20h enables the driver; this one is never disabled.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dos.h"

namespace pc {

class Video;

struct MouseCursorMasks {
    std::array<uint16_t, 16> screen{};
    std::array<uint16_t, 16> cursor{};
};

// The default graphics cursor: a white arrow with a black outline, hot spot at the tip.
inline constexpr MouseCursorMasks kArrowCursor = {{0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                                   0x003F, 0x001F, 0x01FF, 0x00FF, 0x30FF, 0xF87F, 0xF87F, 0xFCFF},
                                                  {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                                   0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000}};

class MouseDriver {
public:
    static constexpr int kButtons = 3;

    MouseDriver(const Video& video, bool installed);

    bool installed() const { return installed_; }
    void call(MouseRegs& regs);

    // From the host: motion in mickeys, a button going down or up (0 left, 1 right,
    // 2 middle), and the pointer placed over screen pixel (x, y) of the current mode.
    void motion(int dxMickeys, int dyMickeys);
    void button(int button, bool down);
    void pointAt(int x, int y);

    // What the driver would report now, and where the cursor is on screen.
    int reportedX() const;
    int reportedY() const;
    // The pixel of the current mode's picture under the cursor's hot spot.
    int screenX() const;
    int screenY() const;
    uint16_t buttons() const { return buttons_; }
    bool cursorShown() const { return installed_ && showCounter_ == 0; }

private:
    struct ButtonEvents {
        uint16_t count = 0;
        uint16_t x = 0;
        uint16_t y = 0;
    };

    void reset();
    void setPosition(int x, int y);
    void setRange(int& low, int& high, int a, int b);
    void eventInfo(std::array<ButtonEvents, kButtons>& events, MouseRegs& regs);
    int granularityX() const;
    int granularityY() const;
    int pixelWidthInUnits() const;

    const Video& video_;
    bool installed_ = true;
    int x_ = 320;
    int y_ = 100;
    int minX_ = 0;
    int maxX_ = 639;
    int minY_ = 0;
    int maxY_ = 199;
    int mickeysPer8X_ = 8;
    int mickeysPer8Y_ = 16;
    int remainderX_ = 0;
    int remainderY_ = 0;
    int doubleSpeedThreshold_ = 64;
    int showCounter_ = -1;
    uint16_t buttons_ = 0;
    std::array<ButtonEvents, kButtons> presses_{};
    std::array<ButtonEvents, kButtons> releases_{};
};

}  // namespace pc
