#include "player/shooter.h"

#include "display/sprite.h"
#include "field/mushroom_field.h"
#include "input/mouse.h"
#include "pc/dos.h"
#include "world/playfield.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr ShooterImage buildNormalImage()
{
    // A body of the blue ramp spread like legs, with a bolt of the red ramp down its middle.
    // clang-format off
    return {
        0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x52, 0x09, 0x00, 0x52, 0x00, 0x00,
        0x00, 0x54, 0x54, 0x0b, 0x00, 0x54, 0x54, 0x00,
        0x00, 0x56, 0x56, 0x0d, 0x0d, 0x56, 0x56, 0x00,
        0x58, 0x58, 0x58, 0x0d, 0x0d, 0x58, 0x58, 0x58,
        0x5a, 0x5a, 0x00, 0x00, 0x0b, 0x00, 0x5a, 0x5a,
        0x5c, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x5c,
        0x5e, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x5e,
    };
    // clang-format on
}

constexpr int kBoltColumn = 3;  // the bolt fills columns 3 and 4

constexpr ShooterImage buildFiringImage()
{
    ShooterImage image = buildNormalImage();
    for (int row = 0; row < 8; ++row) {
        image[row * 8 + kBoltColumn] = 0;
        image[row * 8 + kBoltColumn + 1] = 0;
    }
    return image;
}

constexpr ShotImage buildShotImage()
{
    const ShooterImage normal = buildNormalImage();
    ShotImage image{};
    for (int row = 0; row < 8; ++row) {
        image[row * 2] = normal[row * 8 + kBoltColumn];
        image[row * 2 + 1] = normal[row * 8 + kBoltColumn + 1];
    }
    return image;
}

constexpr int16_t kShotReleased = 1;
constexpr int16_t kShotTop = kFieldTop;
constexpr unsigned kShotToneHz = 300;
constexpr int kWarbleRepeats = 50;
constexpr unsigned kWarbleLowHz = 1000;
constexpr unsigned kWarbleHighHz = 1500;
constexpr unsigned kWarbleNoteMs = 10;
constexpr unsigned kQuietDeathHz = 50;
constexpr unsigned kQuietDeathMs = 300;

// The shooter's range, in driver units: twice the screen pixels horizontally, so the
// shooter's left edge stays within x 0..312 and its top edge within the player area.
constexpr int16_t kShooterStartX = 158;
constexpr int16_t kShooterStartY = kPlayerAreaBottom;
constexpr int16_t kDriverRightLimit = 624;
constexpr int16_t kDriverTopLimit = kPlayerAreaTop;
constexpr int16_t kDriverBottomLimit = kPlayerAreaBottom;
constexpr int16_t kDriverStartX = 2 * kShooterStartX;
// No hand moves the mouse this fast, so the driver never doubles the motion.
constexpr uint16_t kDoubleSpeedThreshold = 10000;
constexpr int16_t kMickeysPerEightPixelsX = 4;
constexpr int16_t kMickeysPerEightPixelsY = 8;

int cellColumn(int x) { return x >> 3; }
int cellRow(int y) { return y >> 3; }

// Which strip next to the shooter is restored: the one it has just left.
enum class Trail : uint8_t { Left, Right, Top, Bottom };

void drawShooter(Trail side)
{
    const int x = world.shooterX;
    const int y = world.shooterY;
    drawImage(x, y, shooterImage->data(), 8, 8, kClipNone);
    switch (side) {
    case Trail::Left: restoreBox(x - 1, y, 1, 8, kClipNone); break;
    case Trail::Right: restoreBox(x + 8, y, 1, 8, kClipNone); break;
    case Trail::Top: restoreBox(x, y - 1, 8, 1, kClipNone); break;
    case Trail::Bottom:
        if (y < kPlayerAreaBottom) restoreBox(x, y + 8, 8, 1, kClipNone);
        break;
    }
}

void playDeathSound()
{
    // Blocking: the whole game stands still while it plays.
    if (settings.soundEffects != 0) {
        for (int i = 0; i < kWarbleRepeats; ++i) {
            pc::sound(kWarbleLowHz);
            pc::delay(kWarbleNoteMs);
            pc::sound(kWarbleHighHz);
            pc::delay(kWarbleNoteMs);
        }
    } else {
        pc::sound(kQuietDeathHz);
        pc::delay(kQuietDeathMs);
    }
    pc::nosound();
}

void endShot()
{
    world.shotActive = 0;
    restoreBox(world.shotX, world.shotY, 2, 8, kClipNone);
    shooterImage = &kNormalShooterImage;
    world.shotX = kShotRestingX;
}

void updateShot(uint16_t buttons)
{
    if (world.shotActive == 0 || world.shotY == kShotTop) {
        if (world.shotX != kShotRestingX) {
            restoreBox(world.shotX, world.shotY, 2, 8, kClipNone);
            world.shotX = kShotRestingX;
        }
        if (buttons != 0) {
            world.shotActive = 1;
            world.shotX = static_cast<int16_t>(world.shooterX + 3);
            world.shotY = static_cast<int16_t>(world.shooterY - 1);
            shooterImage = &kFiringShooterImage;
            // One frame of tone, silenced at that frame's end: the shot is heard as a click, as
            // the game was made, not as a tone.
            if (world.soundTimer == 0) {
                pc::sound(kShotToneHz);
                world.soundTimer = 1;
            }
        } else {
            shooterImage = &kNormalShooterImage;
            world.shotY = kShotReleased;
            world.shotX = kShotRestingX;
            world.shotActive = 0;
        }
        return;
    }

    --world.shotY;
    drawImage(world.shotX, world.shotY, kShotImage.data(), 2, 8, kClipNone);
    restoreBox(world.shotX, world.shotY + 8, 2, 1, kClipNone);

    const int column = cellColumn(world.shotX);
    const int row = cellRow(world.shotY + 3);
    const uint8_t kind = gridCell(column, row);
    if (kind == kEmpty) return;
    if (kind != kHardMushroom) {
        awardPoints(1);
        mushroomField.appendFieldChange(static_cast<int16_t>(column), static_cast<int16_t>(row),
                                        static_cast<uint8_t>(kind - 1));
    }
    endShot();
}

bool cellFree(int x, int y) { return gridCell(cellColumn(x), cellRow(y)) == kEmpty; }

}  // namespace

constexpr ShooterImage kNormalShooterImage = buildNormalImage();
constexpr ShooterImage kFiringShooterImage = buildFiringImage();
constexpr ShotImage kShotImage = buildShotImage();

const ShooterImage* shooterImage = &kNormalShooterImage;

void resetShooter()
{
    world.shooterY = kShooterStartY;
    world.shooterX = kShooterStartX;
    mouseDriverReset();
    hideMouseCursor();
    mouseDriverEnable();
    mouseSetDoubleSpeedThreshold(kDoubleSpeedThreshold);
    mouseSetHorizontalRange(0, kDriverRightLimit);
    mouseSetVerticalRange(kDriverTopLimit, kDriverBottomLimit);
    mouseSetPosition(kDriverStartX, kShooterStartY);
    mouseSetMickeyRatio(kMickeysPerEightPixelsX, kMickeysPerEightPixelsY);
    world.shooterHit = 0;
}

void updateShooter()
{
    int16_t mouseX = 0;
    int16_t mouseY = 0;
    uint16_t buttons = 0;
    mouseGetState(mouseX, mouseY, buttons);

    updateShot(buttons);
    drawShooter(Trail::Bottom);

    if (world.shooterHit != 0 && settings.invincible != 0) {
        playDeathSound();
        world.shooterHit = 0;
        --world.playersLeft;
        world.lifeRunning = 0;
        return;
    }

    // Each probe looks at one pixel: beside the image at its fourth row, above it at its
    // fourth column, and below it at its fifth row, so a mushroom below lets the shooter
    // sink four rows into the mushroom's cell.
    const int x = world.shooterX;
    const int y = world.shooterY;
    if (mouseX > x && cellFree(x + 8, y + 3)) {
        ++world.shooterX;
        drawShooter(Trail::Left);
    } else if (mouseX < x && cellFree(x - 1, y + 3)) {
        --world.shooterX;
        drawShooter(Trail::Right);
    }

    const int steppedX = world.shooterX;
    if (mouseY > y && cellFree(steppedX + 3, y + 4)) {
        ++world.shooterY;
        drawShooter(Trail::Top);
    } else if (mouseY < y && cellFree(steppedX + 3, y - 1)) {
        --world.shooterY;
        drawShooter(Trail::Bottom);
    }
}

}  // namespace tangleroo
