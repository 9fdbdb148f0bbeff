/*
 * Draws the top line of the screen: score, spare shooters, best score and level. The score and the
 * icons are images placed by pixel, while the rest is console text placed by cell, so the two sets
 * of positions must be kept in step by hand. Each function redraws just its own part from the
 * value passed in or from world.
 */
#include "player/status_line.h"

#include "display/screen.h"
#include "display/sprite.h"
#include "pc/dos.h"
#include "player/score.h"
#include "player/shooter.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr uint8_t X = 0x0f;  // the glyph colour
constexpr uint8_t D = 0x20;  // stray pixels in the glyphs of 1, 7 and 9
constexpr uint8_t R = 0x10;

}  // namespace

// clang-format off
constexpr std::array<DigitImage, 10> DigitFont = {{
    {0, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, X, X, 0, 0, 0,
     X, 0, X, 0, X, 0, 0, 0,
     X, X, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, X, 0, 0, 0, 0, 0,
     0, X, X, 0, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, X, X, X, 0, D, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, X, 0, 0, 0, 0, 0, 0,
     X, X, X, X, X, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {X, X, X, X, X, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, X, 0, 0, 0, 0,
     0, 0, X, X, 0, 0, 0, 0,
     0, X, 0, X, 0, 0, 0, 0,
     X, 0, 0, X, 0, 0, 0, 0,
     X, X, X, X, X, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {X, X, X, X, X, 0, 0, 0,
     X, 0, 0, 0, 0, 0, 0, 0,
     X, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, X, X, 0, 0, 0, 0,
     0, X, 0, 0, 0, 0, 0, 0,
     X, 0, 0, 0, 0, 0, 0, 0,
     X, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {X, X, X, X, X, D, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, 0, X, 0, 0, 0, 0, 0,
     0, X, 0, 0, 0, 0, 0, 0,
     0, X, 0, 0, 0, 0, 0, 0,
     0, X, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0},
    {0, X, X, X, 0, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     X, 0, 0, 0, X, 0, 0, 0,
     0, X, X, X, X, 0, 0, 0,
     0, 0, 0, 0, X, 0, 0, 0,
     0, 0, 0, X, 0, 0, 0, 0,
     0, X, X, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, R, 0, 0},
}};
// clang-format on

namespace {

// Text cells, numbered from 1 as the console numbers them.
constexpr int kStatusRow = 1;
// Cell 13 starts at pixel 96, right after the single icon at 88 that the count follows.
constexpr int kCountColumn = 13;
// Cell 20 starts at pixel 152, where the eight icon slots end. "HI:" and ten digits reach cell 32,
// which leaves cell 33 free before the level.
constexpr int kBestScoreColumn = 20;
constexpr int kLevelColumn = 34;

constexpr int kDigitWidth = 8;
constexpr int kSpareSlots = 8;
// Ten score digits of 8 pixels fill x 0 to 79, so one empty cell parts them from the first icon.
constexpr int kFirstSlotX = 88;
// From this many spares on, one icon and the count stand for them.
constexpr int kCountedSpares = 9;
// With the one in play taken off, 99 leaves at most 98 spares, which fit the two digits of the
// count.
constexpr int16_t kMostShooters = 99;
constexpr int kCentredDot = 249;

}  // namespace

// text must hold only the digits 0 to 9, as writeScoreText leaves it, because each character less
// '0' indexes DigitFont directly. Drawing stops at the zero character, so places beyond a shorter
// text keep what they showed.
void drawScore(const char* text)
{
    for (int k = 0; k < kMaxScoreDigits && text[k] != '\0'; ++k) {
        const DigitImage& digit = DigitFont[static_cast<unsigned char>(text[k] - '0')];
        drawOpaque(screen(), kDigitWidth * k, 0, digit.data(), kDigitWidth, 8);
    }
}

void drawSpareShooters()
{
    // The cap changes the game's own count, not just the number drawn: shooters above 99 are lost.
    if (world.playersLeft > kMostShooters) world.playersLeft = kMostShooters;
    const int spares = world.playersLeft - 1;
    // 8 spares fill all eight slots; 9 show one icon and the number 9. With playersLeft at 0,
    // spares is -1 and no slot gets an icon.
    const int icons = spares < kCountedSpares ? spares : 1;
    for (int slot = 0; slot < kSpareSlots; ++slot) {
        const int x = kFirstSlotX + 8 * slot;
        if (slot < icons) {
            drawImage(x, 0, kNormalShooterImage.data(), 8, 8, kClipNone);
        } else {
            // Slots past the icons are restored too, which takes away the icon of a shooter just
            // used.
            restoreBox(x, 0, 8, 8, kClipNone);
        }
    }
    // The count comes after the loop because its cells lie over slots the loop has just restored;
    // printed earlier, it would be wiped.
    if (spares >= kCountedSpares) {
        pc::gotoxy(kCountColumn, kStatusRow);
        // The width of 2, padded on the right, lets a fall from 10 to 9 overwrite the old second
        // digit with a space.
        pc::printf("%c%-2i", kCentredDot, spares);
    }
}

void drawBestScore(uint32_t bestScore)
{
    pc::gotoxy(kBestScoreColumn, kStatusRow);
    // The cast makes the argument match %lu, since uint32_t need not be unsigned long.
    pc::printf("HI:%lu", static_cast<unsigned long>(bestScore));
}

void drawLevel()
{
    pc::gotoxy(kLevelColumn, kStatusRow);
    // From cell 34, "Lvl:" leaves cells 38 to 40 for the number, so three digits fit a row of 40.
    pc::printf("Lvl:%i", world.level);
}

}  // namespace tangleroo
