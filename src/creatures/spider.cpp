#include "creatures/spider.h"

#include <initializer_list>

#include "display/sprite.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "world/playfield.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// clang-format off
// Legs and outline 213, head 32 and 48, body details 83, 245, 220 and 31.
constexpr uint8_t kLegsSpread[kSpiderWidth * kSpiderHeight] = {
    0x00, 0x00, 0x00, 0xd5, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0xd5, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0x20, 0x20, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0xd5, 0x00, 0x00, 0x00, 0x00, 0x20, 0x30, 0x30, 0x20, 0x00, 0x00, 0x00, 0x00, 0xd5, 0x00,
    0x00, 0x00, 0x00, 0xd5, 0xd5, 0xd5, 0xd5, 0x20, 0x20, 0xd5, 0xd5, 0xd5, 0xd5, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0xd5, 0x53, 0xf5, 0xd5, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0xdc, 0x1f, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00,
    0x00, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0x00,
};

// The legs stretched outward, the body details turned a quarter.
constexpr uint8_t kLegsStretched[kSpiderWidth * kSpiderHeight] = {
    0x00, 0x00, 0xd5, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0xd5, 0x00, 0x00,
    0x00, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0x20, 0x20, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0x00,
    0xd5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x30, 0x30, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd5,
    0x00, 0xd5, 0xd5, 0xd5, 0xd5, 0xd5, 0xd5, 0x20, 0x20, 0xd5, 0xd5, 0xd5, 0xd5, 0xd5, 0xd5, 0x00,
    0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0xdc, 0x53, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5,
    0x00, 0x00, 0x00, 0xd5, 0xd5, 0x00, 0xd5, 0x1f, 0xf5, 0xd5, 0x00, 0xd5, 0xd5, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0x00, 0xd5, 0x00, 0x00,
};

// The legs drawn in under the body, the body details turned another quarter.
constexpr uint8_t kLegsTucked[kSpiderWidth * kSpiderHeight] = {
    0x00, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0x00, 0xd5, 0xd5, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x20, 0x20, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0x00, 0x20, 0x30, 0x30, 0x20, 0x00, 0x00, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0xd5, 0x00, 0xd5, 0xd5, 0xd5, 0xd5, 0x20, 0x20, 0xd5, 0xd5, 0xd5, 0xd5, 0x00, 0xd5, 0x00,
    0x00, 0xd5, 0x00, 0xd5, 0x00, 0xd5, 0xd5, 0x1f, 0xdc, 0xd5, 0xd5, 0x00, 0xd5, 0x00, 0xd5, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0xd5, 0xf5, 0x53, 0xd5, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00,
    0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00, 0xd5, 0x00, 0x00, 0xd5, 0x00,
};
// clang-format on

constexpr uint32_t kAppearDelay = 400;
constexpr int16_t kEntryY = 136;
constexpr int16_t kTopLimit = 112;
constexpr int16_t kBottomLimit = kPlayerAreaBottom;
constexpr int16_t kLeftColumn = 0;     // where a left-mover's diagonal runs stop
constexpr int16_t kRightColumn = 304;  // where a right-mover's diagonal runs stop
// A diagonal run may pass the edge column only from these rows: going up, or going down.
constexpr int16_t kPassGoingUp = 144;
constexpr int16_t kPassGoingDown = 128;
constexpr uint8_t kRunLength = 16;
constexpr uint16_t kPoints = 500;
constexpr unsigned kKillToneHz = 80;
constexpr uint16_t kKillToneFrames = 2;

struct HeadingStep {
    int8_t dx;
    int8_t dy;
};

// Indexed by heading; entry 0 is no heading.
constexpr HeadingStep kHeadingSteps[] = {
    {0, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1},
};

constexpr uint8_t kRightMoverRuns[4] = {kSpiderDownRight, kSpiderUpRight, kSpiderDown, kSpiderUp};
constexpr uint8_t kLeftMoverRuns[4] = {kSpiderUp, kSpiderDown, kSpiderUpLeft, kSpiderDownLeft};

}  // namespace

const uint8_t* const SpiderImages[kSpiderImageCount] = {kLegsSpread, kLegsStretched, kLegsTucked};

Spider::Spider()
    : image(0),
      imageTimer(8),
      sprite(SpiderImages[0]),
      diagonalSteps(0),
      verticalSteps(0),
      active(0),
      appearTimer(kAppearDelay)
{
    reseedRandom();
}

void Spider::reset()
{
    active = 0;
    verticalSteps = 0;
    diagonalSteps = 0;
    appearTimer = kAppearDelay;
    image = 0;
    reseedRandom();
}

void Spider::update()
{
    if (active == 0) {
        --appearTimer;
        if (appearTimer == 0) {
            enter();
        }
        return;
    }
    moveAndDraw();
    // These run to the end even when the spider has just left or been shot: a spider
    // shot in this frame still eats and still touches the shooter.
    leaveAtFarEdge();
    testShot();
    eatMushrooms();
    testShooter();
}

void Spider::enter()
{
    active = 1;
    movingLeft = static_cast<uint8_t>(random(2));
    verticalSteps = 0;
    diagonalSteps = 0;
    if (movingLeft == 0) {
        x = -kSpiderWidth;
        heading = kSpiderUpRight;
    } else {
        x = 320;
        heading = kSpiderUpLeft;
    }
    y = kEntryY;
    running = 1;
}

void Spider::moveAndDraw()
{
    if (running == 0) {
        chooseRun();
    }
    if (runEnds()) {
        running = 0;
        return;
    }
    const HeadingStep step = kHeadingSteps[heading];
    x = static_cast<int16_t>(x + step.dx);
    y = static_cast<int16_t>(y + step.dy);
    if (step.dx == 0) {
        ++verticalSteps;
    } else {
        ++diagonalSteps;
    }
    animate();
    drawImage(x, y, sprite, kSpiderWidth, kSpiderHeight, kClipColumns);
    restoreTrail();
}

// A shot in flight just ahead makes the spider run straight up or down; it never turns back.
void Spider::chooseRun()
{
    verticalSteps = 0;
    diagonalSteps = 0;
    running = 1;
    const int d = world.shotX - x;
    if (movingLeft == 0) {
        if (0 < d && d < 28) {
            heading = static_cast<uint8_t>(random(2) + 1);
        } else {
            heading = kRightMoverRuns[random(4)];
        }
    } else {
        if (-12 < d && d < 0) {
            heading = static_cast<uint8_t>(random(2) + 1);
        } else {
            heading = kLeftMoverRuns[random(4)];
        }
    }
}

// Checked before each step. A diagonal run stops on the edge column unless it stands at
// the one row from which a full run carries it off the screen.
bool Spider::runEnds() const
{
    const HeadingStep step = kHeadingSteps[heading];
    if (step.dy < 0 ? y == kTopLimit : y == kBottomLimit) {
        return true;
    }
    if (step.dx == 0) {
        return verticalSteps == kRunLength;
    }
    const int16_t edgeColumn = step.dx < 0 ? kLeftColumn : kRightColumn;
    const int16_t passRow = step.dy < 0 ? kPassGoingUp : kPassGoingDown;
    return diagonalSteps == kRunLength || (x == edgeColumn && y != passRow);
}

void Spider::animate()
{
    if (imageTimer == 8) {
        image = static_cast<int16_t>(image + 1);
        if (image == kSpiderImageCount) {
            image = 0;
        }
        sprite = SpiderImages[image];
        imageTimer = 0;
    }
    imageTimer = static_cast<int16_t>(imageTimer + 1);
}

// The row and the column just uncovered by the step. For a vertical step the column right
// of the box is restored too, which is harmless; the corner pixel a diagonal step uncovers
// is a transparent corner of every image and needs nothing.
void Spider::restoreTrail()
{
    const HeadingStep step = kHeadingSteps[heading];
    const int row = step.dy < 0 ? y + kSpiderHeight : y - 1;
    restoreBox(x, row, kSpiderWidth, 1, kClipColumns);
    const int column = step.dx > 0 ? x - 1 : x + kSpiderWidth;
    restoreBox(column, y, 1, kSpiderHeight, kClipColumns);
}

void Spider::leaveAtFarEdge()
{
    if ((movingLeft == 1 && x == -kSpiderWidth) || (movingLeft == 0 && x == 320)) {
        active = 0;
        appearTimer = kAppearDelay;
    }
}

// Does not look at shotActive: a shot at rest lies at x 500 and never matches.
void Spider::testShot()
{
    const int16_t shotX = world.shotX;
    const int16_t shotY = world.shotY;
    if (y < shotY && shotY < y + kSpiderHeight && x < shotX && shotX < x + 15) {
        active = 0;
        appearTimer = kAppearDelay;
        pc::sound(kKillToneHz);
        world.soundTimer = kKillToneFrames;
        restoreBox(x, y, kSpiderWidth, kSpiderHeight, kClipColumns);
        world.shotActive = 0;
        awardPoints(kPoints);
    }
}

void Spider::eatMushrooms()
{
    if (x < 0 || x > kRightColumn || y < kPlayerAreaTop) {
        return;
    }
    const int16_t row = static_cast<int16_t>((y + 4) >> 3);
    for (const int16_t column : {static_cast<int16_t>((x + 4) >> 3), static_cast<int16_t>((x + 12) >> 3)}) {
        if (gridCell(column, row) != kEmpty) {
            mushroomField.appendFieldChange(column, row, kEmpty);
        }
    }
}

void Spider::testShooter()
{
    const int16_t sx = world.shooterX;
    const int16_t sy = world.shooterY;
    if (sx - 15 < x && x < sx + 7 && sy - 7 < y && y < sy + 7) {
        world.shooterHit = 1;
    }
}

}  // namespace tangleroo
