#include "player/score.h"

#include "display/screen.h"
#include "display/sprite.h"
#include "pc/dos.h"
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

constexpr int kDigitWidth = 8;
constexpr int kMaxDigits = 10;
constexpr int kSpareSlots = 8;
constexpr int kFirstSlotX = 88;
// From this many spares on, one icon and the count stand for them.
constexpr int kCountedSpares = 9;
constexpr int16_t kMostShooters = 99;
constexpr int kCountColumn = 13;
constexpr int kStatusRow = 1;
constexpr int kCentredDot = 249;

struct Note {
    unsigned hz;
    unsigned ms;
};

constexpr std::array<Note, 9> kExtraShooterTune = {{
    {100, 300},
    {200, 200},
    {300, 100},
    {400, 300},
    {300, 200},
    {400, 400},
    {500, 300},
    {400, 200},
    {500, 400},
}};
constexpr Note kQuietExtraShooter = {15000, 300};

}  // namespace

void writeScoreText(uint32_t score, char (&text)[11])
{
    char reversed[kMaxDigits];
    int length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + score % 10);
        score /= 10;
    } while (score != 0);
    for (int i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
    text[length] = '\0';
}

void drawScore(const char* text)
{
    for (int k = 0; k < kMaxDigits && text[k] != '\0'; ++k) {
        const DigitImage& digit = DigitFont[static_cast<unsigned char>(text[k] - '0')];
        drawOpaque(screen(), kDigitWidth * k, 0, digit.data(), kDigitWidth, 8);
    }
}

void drawSpareShooters()
{
    if (world.playersLeft > kMostShooters) world.playersLeft = kMostShooters;
    const int spares = world.playersLeft - 1;
    const int icons = spares < kCountedSpares ? spares : 1;
    for (int slot = 0; slot < kSpareSlots; ++slot) {
        const int x = kFirstSlotX + 8 * slot;
        if (slot < icons) {
            drawImage(x, 0, kNormalShooterImage.data(), 8, 8, kClipNone);
        } else {
            restoreBox(x, 0, 8, 8, kClipNone);
        }
    }
    if (spares >= kCountedSpares) {
        pc::gotoxy(kCountColumn, kStatusRow);
        pc::printf("%c%-2i", kCentredDot, spares);
    }
}

void awardExtraShooter()
{
    world.bonusPoints = 0;
    ++world.playersLeft;
    drawSpareShooters();
    // Blocking, like the death sound; any timed tone that was running ends with it.
    if (settings.soundEffects != 0) {
        for (const Note& note : kExtraShooterTune) {
            pc::sound(note.hz);
            pc::delay(note.ms);
        }
    } else {
        pc::sound(kQuietExtraShooter.hz);
        pc::delay(kQuietExtraShooter.ms);
    }
    pc::nosound();
}

}  // namespace tangleroo
