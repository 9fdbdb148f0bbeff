/*
 * Draws what the machine's screen shows as a picture of palette indices. visiblePicture makes the
 * base, a copy of video memory in graphics mode or cells drawn from the font in text mode, and
 * presentedPicture then lays the mouse cursor and the text cursor over it. The compose steps write
 * into pixels already there, so they need a picture made by visiblePicture from the same state of
 * the machine. Blinking follows the machine's own clock, so the same machine state gives the same
 * picture.
 */
#include "pc/screen_picture.h"

#include <algorithm>

#include "pc/font.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace pc {

namespace {

constexpr int kCellPixels = 8;
constexpr uint64_t kRefreshHz = 70;
// At 70 refreshes a second, 16 of them last about 229 ms, and the 8 of a cursor phase about 114
// ms.
constexpr uint64_t kRefreshesPerCharacterBlink = 16;
constexpr uint64_t kRefreshesPerCursorBlink = 8;

// Both blinks count the same refreshes, so the cursor turns on whenever blinking characters do.
bool blinkOn(uint64_t nowUs, uint64_t refreshesPerPhase)
{
    // Multiplies before dividing to keep the fraction: 228571 us counts as 15 refreshes and 228572
    // us as 16, where blinking characters go dark.
    const uint64_t refreshes = nowUs * kRefreshHz / 1000000;
    return (refreshes / refreshesPerPhase) % 2 == 0;
}

// The cell under the mouse's text cursor, when the driver shows it there.
bool mouseTextCell(const Machine& machine, int& column, int& row)
{
    const MouseDriver& mouse = machine.mouse();
    const Video& video = machine.video();
    if (!mouse.cursorShown() || !video.isTextMode()) return false;
    // The driver's position is in pixels, so x = 100 falls in column 12.
    column = mouse.screenX() / kCellPixels;
    row = mouse.screenY() / kCellPixels;
    const TextGeometry grid = video.textGeometry();
    return column >= 0 && row >= 0 && column < grid.columns && row < grid.rows;
}

// The default text cursor's masks 77FFh and 7700h: the cell's colours inverted, blink dropped.
uint8_t underMouseCursor(uint8_t attribute) { return static_cast<uint8_t>((attribute & 0x77) ^ 0x77); }

// Attribute 9Eh splits into foreground 14, background 1 and the blink bit. The cell must lie
// within the grid the picture was sized for, as nothing here clips.
void drawCell(Picture& picture, int column, int row, const TextCell& cell, bool showBlinking)
{
    const uint8_t foreground = cell.attribute & 0x0F;
    const uint8_t background = (cell.attribute >> 4) & 0x07;
    // In the dark phase the whole cell takes the background colour.
    const bool hidden = (cell.attribute & 0x80) != 0 && !showBlinking;
    const Glyph& glyph = fontGlyph(cell.character);
    for (int y = 0; y < kCellPixels; ++y) {
        uint8_t* line =
            picture.pixels.data() + static_cast<size_t>(row * kCellPixels + y) * picture.width + column * kCellPixels;
        for (int x = 0; x < kCellPixels; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel.
            const bool set = !hidden && (glyph[y] & (0x80 >> x)) != 0;
            line[x] = set ? foreground : background;
        }
    }
}

// The CRTC draws the cursor's scan lines in the foreground colour of the cell as it is shown.
void composeHardwareCursor(const Machine& machine, Picture& picture)
{
    const HardwareCursor cursor = hardwareCursor(machine);
    if (!cursor.shown) return;
    uint8_t attribute = machine.video().cell(cursor.column, cursor.row).attribute;
    int mouseColumn = 0;
    int mouseRow = 0;
    // Under the mouse cursor the cell has other colours: attribute 1Eh turns into 61h, so the text
    // cursor is drawn in colour 1, not 14.
    if (mouseTextCell(machine, mouseColumn, mouseRow) && mouseColumn == cursor.column && mouseRow == cursor.row) {
        attribute = underMouseCursor(attribute);
    }
    const TextCursorShape& shape = machine.video().cursorShape();
    for (int line = shape.firstLine; line <= shape.lastLine; ++line) {
        uint8_t* pixel = picture.pixels.data() + static_cast<size_t>(cursor.row * kCellPixels + line) * picture.width +
                         cursor.column * kCellPixels;
        std::fill(pixel, pixel + kCellPixels, static_cast<uint8_t>(attribute & 0x0F));
    }
}

}  // namespace

// Scales 0..63 to 0..255 and rounds to the nearest: 32 gives 130, and 63 gives exactly 255.
uint8_t dacTo8Bit(uint8_t sixBit) { return static_cast<uint8_t>((sixBit * 255 + 31) / 63); }

namespace {
Rgb8 shownColour(const Rgb6& c) { return Rgb8{dacTo8Bit(c.r), dacTo8Bit(c.g), dacTo8Bit(c.b)}; }
}  // namespace

// Overwrites whatever `picture` held, size and palette included, so one picture can be passed in
// again for each frame.
void visiblePicture(const Machine& machine, Picture& picture)
{
    const Video& video = machine.video();
    if (!video.isTextMode()) {
        picture.width = kScreenWidth;
        picture.height = kScreenHeight;
        picture.pixels.assign(video.vga(), video.vga() + kVgaBytes);
        const auto& dac = video.dac();
        picture.palette.resize(dac.size());
        std::transform(dac.begin(), dac.end(), picture.palette.begin(), shownColour);
        return;
    }
    const TextGeometry grid = video.textGeometry();
    picture.width = grid.columns * kCellPixels;
    picture.height = grid.rows * kCellPixels;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    // A text pixel is a four-bit colour, so 16 entries suffice. They come from the default
    // palette, not from the DAC as in graphics mode.
    picture.palette.resize(16);
    std::transform(kDefaultVgaPalette.begin(), kDefaultVgaPalette.begin() + 16, picture.palette.begin(), shownColour);
    // Taken once, so that the blinking cells of one picture are in the same phase.
    const bool showBlinking = blinkOn(machine.nowUs(), kRefreshesPerCharacterBlink);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            drawCell(picture, column, row, video.cell(column, row), showBlinking);
        }
    }
}

Picture visiblePicture(const Machine& machine)
{
    Picture picture;
    visiblePicture(machine, picture);
    return picture;
}

HardwareCursor hardwareCursor(const Machine& machine)
{
    const Console& console = machine.console();
    // The console counts from 1 and the picture's cells from 0. The position is filled in even
    // when the cursor is not shown.
    return HardwareCursor{console.wherex() - 1, console.wherey() - 1,
                          machine.video().isTextMode() && blinkOn(machine.nowUs(), kRefreshesPerCursorBlink)};
}

// Gives the time when the text picture next changes by blinking alone; graphics mode has none.
std::optional<uint64_t> nextBlinkUs(const Machine& machine)
{
    if (!machine.video().isTextMode()) return std::nullopt;
    const uint64_t refreshes = machine.nowUs() * kRefreshHz / 1000000;
    // Steps of 8 refreshes cover the characters too, since their phases of 16 end on the same
    // multiples. From refresh 3 the next is 8, and rounding up gives 114286 us.
    const uint64_t nextPhase = (refreshes / kRefreshesPerCursorBlink + 1) * kRefreshesPerCursorBlink;
    // The first microsecond that counts that many refreshes.
    return (nextPhase * 1000000 + kRefreshHz - 1) / kRefreshHz;
}

void presentedPicture(const Machine& machine, Picture& picture)
{
    visiblePicture(machine, picture);
    // The mouse cursor goes first: in text mode it redraws its whole cell, which would wipe out
    // the lines of a text cursor standing there.
    composeMouseCursor(machine, picture);
    composeHardwareCursor(machine, picture);
}

Picture presentedPicture(const Machine& machine)
{
    Picture picture;
    presentedPicture(machine, picture);
    return picture;
}

void composeMouseCursor(const Machine& machine, Picture& picture)
{
    const MouseDriver& mouse = machine.mouse();
    if (!mouse.cursorShown()) return;
    const Video& video = machine.video();
    if (video.isTextMode()) {
        int column = 0;
        int row = 0;
        if (!mouseTextCell(machine, column, row)) return;
        TextCell cell = video.cell(column, row);
        cell.attribute = underMouseCursor(cell.attribute);
        // underMouseCursor has already cleared the blink bit, so the character shows in both
        // phases.
        drawCell(picture, column, row, cell, true);
        return;
    }
    const int hotX = mouse.screenX();
    const int hotY = mouse.screenY();
    // The arrow starts at the mouse position and extends right and down; pixels beyond the
    // picture's edges are skipped one by one.
    for (int row = 0; row < 16; ++row) {
        const int y = hotY + row;
        if (y < 0 || y >= picture.height) continue;
        for (int bit = 0; bit < 16; ++bit) {
            const int x = hotX + bit;
            if (x < 0 || x >= picture.width) continue;
            const uint16_t mask = static_cast<uint16_t>(0x8000 >> bit);
            uint8_t& pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            // The screen mask keeps the pixel or clears it to 0, then the cursor mask flips its
            // low four bits. Kept and not flipped is transparent, cleared and flipped gives colour
            // 15, and kept and flipped turns 21h into 2Eh.
            const uint8_t kept = (kArrowCursor.screen[row] & mask) != 0 ? pixel : 0;
            pixel = static_cast<uint8_t>(kept ^ ((kArrowCursor.cursor[row] & mask) != 0 ? 0x0F : 0));
        }
    }
}

}  // namespace pc
