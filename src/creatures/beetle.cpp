#include "creatures/beetle.h"

#include <algorithm>

#include "display/screen.h"
#include "field/mushroom_field.h"
#include "world/playfield.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// clang-format off
constexpr BeetleImage kLegsTogether = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x1e, 0x1e, 0x1e, 0x00, 0x00, 0x00,
    0x00, 0x1d, 0x1d, 0x77, 0x1d, 0x1d, 0x00, 0x00,
    0x1c, 0x1c, 0x1c, 0x1c, 0x1c, 0x7b, 0x1c, 0x00,
    0x1b, 0x79, 0x1b, 0x1b, 0x1b, 0x1b, 0x1b, 0x2d,
    0x1a, 0x1a, 0x1a, 0x7d, 0x1a, 0x1a, 0x2c, 0x2b,
    0x00, 0x9a, 0x00, 0x9b, 0x00, 0x9a, 0x28, 0x00,
    0x00, 0x99, 0x00, 0x9c, 0x00, 0x99, 0x00, 0x00,
};
// clang-format on

// clang-format off
constexpr BeetleImage kLegsSpread = {
    0x00, 0x00, 0x1e, 0x1e, 0x1e, 0x00, 0x00, 0x00,
    0x00, 0x1d, 0x1d, 0x77, 0x1d, 0x1d, 0x00, 0x00,
    0x1c, 0x1c, 0x1c, 0x1c, 0x1c, 0x7b, 0x1c, 0x00,
    0x1b, 0x79, 0x1b, 0x1b, 0x1b, 0x1b, 0x1b, 0x2d,
    0x1a, 0x1a, 0x1a, 0x7d, 0x1a, 0x1a, 0x2c, 0x2b,
    0x00, 0x9a, 0x00, 0x9b, 0x00, 0x9a, 0x28, 0x00,
    0x9a, 0x00, 0x00, 0x9b, 0x00, 0x00, 0x9a, 0x00,
    0x99, 0x00, 0x00, 0x9c, 0x00, 0x00, 0x00, 0x99,
};
// clang-format on

constexpr int kSize = 8;
constexpr int16_t kEntryRow = 120;
constexpr int16_t kBottomRow = kPlayerAreaBottom;
constexpr int16_t kRightmostX = kScreenWidth - kSize;  // 312: standing fully at the right edge
constexpr int16_t kHighestTurnRow = 136;               // the climb may end from here up
constexpr int16_t kCheckFrame = 7;                     // random turns are tried once per image
constexpr int16_t kImageFrames = 8;
constexpr int16_t kReappearFrames = 400;
constexpr uint16_t kPoints = 500;

// A beetle stands beyond either side while it walks in and out, so all it draws and
// restores is cut to the screen. Its rows are cut to the whole screen, not kept off the
// status line as most figures are: a climb whose check frames miss row 120 goes on until
// a turn is drawn, now and then up into the status line, where it walks out.
void restoreFromBackground(int left, int top, int width, int height)
{
    uint8_t* vga = screen();
    const int firstColumn = std::max(left, 0);
    const int endColumn = std::min(left + width, kScreenWidth);
    for (int row = std::max(top, 0); row < std::min(top + height, kScreenHeight); ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            const int at = row * kScreenWidth + column;
            vga[at] = BackgroundBuffer[at];
        }
    }
}

}  // namespace

constexpr std::array<BeetleImage, 4> BeetleImages = {
    kLegsTogether,
    kLegsSpread,
    mirroredImage<8, 8>(kLegsTogether),
    mirroredImage<8, 8>(kLegsSpread),
};

Beetle::Beetle() = default;

void Beetle::reset()
{
    active = 0;
    appearTimer = 0;
}

void Beetle::update()
{
    if (active == 0) {
        if (appearTimer != 0) {
            --appearTimer;
            return;
        }
        enter();
    }
    walkPath();
    animate();
    takeShot();
    hardenMushroom();
    touchShooter();
}

void Beetle::enter()
{
    active = 1;
    phase = 0;
    y = kEntryRow;
    fromLeft = static_cast<uint16_t>(random(2));
    if (fromLeft == 1) {
        x = static_cast<int16_t>(-kSize - kSize * random(40));
        sprite = BeetleImages[0].data();
    } else {
        x = static_cast<int16_t>(kScreenWidth + kSize * random(40));
        sprite = BeetleImages[2].data();
    }
    imageTimer = 0;
}

void Beetle::walkPath()
{
    const bool rightward = fromLeft == 1;
    const int16_t step = rightward ? 1 : -1;
    // Walking sideways uncovers the column at the trailing edge of the box.
    const int trailingColumn = rightward ? x : x + kSize - 1;
    switch (phase) {
    case 0:
        x = static_cast<int16_t>(x + step);
        draw();
        if (x == (rightward ? 0 : kRightmostX)) phase = 1;
        break;
    case 1:
        restoreFromBackground(x, y, kSize, 1);
        ++y;
        draw();
        if (y == kBottomRow) phase = 2;
        break;
    case 2:
        restoreFromBackground(trailingColumn, y, 1, kSize);
        x = static_cast<int16_t>(x + step);
        draw();
        if (turnsUpFromBottom()) phase = 3;
        break;
    case 3:
        restoreFromBackground(x, y + kSize - 1, kSize, 1);
        --y;
        draw();
        if (imageTimer == kCheckFrame && y <= kHighestTurnRow && (y == kEntryRow || random(3) == 0)) {
            phase = 4;
        }
        break;
    case 4:
        restoreFromBackground(trailingColumn, y, 1, kSize);
        x = static_cast<int16_t>(x + step);
        draw();
        if (x == (rightward ? kScreenWidth : -kSize)) {
            active = 0;
            appearTimer = kReappearFrames;
        }
        break;
    }
}

// The two sides differ in when the generator is drawn on, not only in direction: from the
// right it is drawn at every check frame, from the left only past the middle. Both keep
// that order, since it decides the random numbers every later creature sees.
bool Beetle::turnsUpFromBottom() const
{
    if (fromLeft == 1) {
        return x == kRightmostX || (imageTimer == kCheckFrame && x > 159 && random(20) == 0);
    }
    return x == 0 || (imageTimer == kCheckFrame && random(20) == 0 && x < 160);
}

void Beetle::animate()
{
    ++imageTimer;
    if (imageTimer == kImageFrames) {
        imageTimer = 0;
        const int first = fromLeft == 1 ? 0 : 2;
        sprite = sprite == BeetleImages[first].data() ? BeetleImages[first + 1].data() : BeetleImages[first].data();
    }
}

// The resting shot sits at x 500, where a beetle walking in from the right may stand,
// with shotY still holding the row where the last shot ended: that place never counts.
void Beetle::takeShot()
{
    if (world.shotX == kShotRestingX) return;
    if (x <= world.shotX && world.shotX <= x + kSize - 1 && y <= world.shotY && world.shotY <= y + kSize - 1) {
        world.shotActive = 0;
        active = 0;
        awardPoints(kPoints);
        appearTimer = kReappearFrames;
        restoreFromBackground(x, y, kSize, kSize);
    }
}

void Beetle::hardenMushroom() const
{
    if (x < 0 || x > kRightmostX) return;
    const int column = (x + 4) >> 3;
    const int row = (y + 4) >> 3;
    if (row < 0 || row >= kGridRows) return;
    if (gridCell(column, row) != kEmpty) {
        mushroomField.appendFieldChange(static_cast<int16_t>(column), static_cast<int16_t>(row), kHardMushroom);
    }
}

void Beetle::touchShooter() const
{
    if (world.shooterX - 7 < x && x < world.shooterX + 7 && world.shooterY - 7 < y && y < world.shooterY + 7) {
        world.shooterHit = 1;
    }
}

void Beetle::draw() const
{
    uint8_t* vga = screen();
    for (int j = 0; j < kSize; ++j) {
        const int row = y + j;
        if (row < 0 || row >= kScreenHeight) continue;
        for (int i = 0; i < kSize; ++i) {
            const int column = x + i;
            if (column < 0 || column >= kScreenWidth) continue;
            const int at = row * kScreenWidth + column;
            const uint8_t pixel = sprite[j * kSize + i];
            vga[at] = pixel != 0 ? pixel : BackgroundBuffer[at];
        }
    }
}

}  // namespace tangleroo
