/*
 * Gives the creature tests a known picture and compares the screen with it afterwards. SetUp fills
 * the background buffer and the screen from two position formulas and keeps a copy of the screen
 * in setUpScreen. untouchedOutside compares with that copy, while showsImage works the background
 * out again from the formula, so both need SetUp to have run first. Each stops at the first pixel
 * that differs and names it.
 */
#include "creature_fixture.h"

#include <cstring>

#include "display/screen.h"
#include "pc/dos.h"

namespace tangleroo::testing {

namespace {

constexpr int kStatusRows = 8;

// What every pixel showed after set-up.
uint8_t setUpScreen[kScreenBytes];

}  // namespace

void CreatureTest::SetUp()
{
    GameStage::SetUp();
    pc::setVideoMode(pc::kModeGraphics);
    pc::nosound();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The buffer holds 0 in the status rows while the screen shows 251..254 there, so a
            // figure that restores background into rows 0..7 changes those pixels and
            // untouchedOutside reports it.
            BackgroundBuffer[y * kScreenWidth + x] = y < kStatusRows ? 0 : backgroundPixel(x, y);
            setUpScreen[y * kScreenWidth + x] = y < kStatusRows ? statusPixel(x, y) : backgroundPixel(x, y);
        }
    }
    std::memcpy(screen(), setUpScreen, kScreenBytes);
}

// Never 0, and different from its neighbours, so a pixel restored from the wrong place or
// a transparent byte drawn as 0 shows.
uint8_t CreatureTest::backgroundPixel(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 31) % 250); }

// Stays above the 1..250 of the background pattern, so the two can't be confused: (3, 2) gives 251
// + 5 % 4 = 252.
uint8_t CreatureTest::statusPixel(int x, int y) { return static_cast<uint8_t>(251 + (x + y) % 4); }

uint8_t CreatureTest::screenPixel(int x, int y) { return screen()[y * kScreenWidth + x]; }

::testing::AssertionResult CreatureTest::untouchedOutside(const std::vector<Box>& boxes)
{
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = screen() + y * kScreenWidth;
        const uint8_t* setUpRow = setUpScreen + y * kScreenWidth;
        if (std::memcmp(row, setUpRow, kScreenWidth) == 0) continue;
        for (int x = 0; x < kScreenWidth; ++x) {
            bool inside = false;
            for (const Box& box : boxes) inside = inside || box.contains(x, y);
            if (inside) continue;
            const uint8_t expected = setUpRow[x];
            if (row[x] != expected) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int{screenPixel(x, y)}
                                                     << ", expected " << int{expected};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CreatureTest::showsImage(int x, int y, const uint8_t* image, int width, int height)
{
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const int px = x + i;
            const int py = y + j;
            // Pixels cut off by the screen edges or the status rows are not compared, so an image
            // lying wholly outside passes.
            if (px < 0 || px >= kScreenWidth || py < kStatusRows || py >= kScreenHeight) continue;
            const uint8_t byte = image[j * width + i];
            const uint8_t expected = byte != 0 ? byte : backgroundPixel(px, py);
            if (screenPixel(px, py) != expected) {
                return ::testing::AssertionFailure()
                       << "image pixel (" << i << ", " << j << ") at (" << px << ", " << py << ") is "
                       << int{screenPixel(px, py)} << ", expected " << int{expected};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tangleroo::testing
