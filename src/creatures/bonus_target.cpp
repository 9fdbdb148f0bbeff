#include "creatures/bonus_target.h"

#include "display/screen.h"
#include "display/sprite.h"
#include "pc/dos.h"
#include "world/playfield.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;
constexpr int16_t kEntrySpacing = 16;  // entry distances are whole image widths
constexpr int16_t kEntryChoices = 20;
constexpr int16_t kImageFrames = 8;
constexpr int16_t kReappearFrames = 400;
constexpr uint16_t kPoints = 2000;
constexpr unsigned kKillToneHz = 40;
constexpr uint16_t kKillToneFrames = 5;

}  // namespace

void BonusTarget::reset() { active = 0; }

void BonusTarget::update(const BonusTargetKind& kind)
{
    if (active == 0) {
        if (appearTimer != 0) {
            --appearTimer;
            return;
        }
        enter(kind);
    }
    animate(kind);
    walk();
    ++imageTimer;
    takeShot();
}

void BonusTarget::enter(const BonusTargetKind& kind)
{
    active = 1;
    y = static_cast<int16_t>(kind.topRow + 8 * random(kind.rowCount));
    fromLeft = static_cast<uint16_t>(random(2));
    if (fromLeft == 1) {
        x = static_cast<int16_t>(-kEntrySpacing - kEntrySpacing * random(kEntryChoices));
        sprite = kind.images[kind.firstRightFacing].data();
    } else {
        x = static_cast<int16_t>(kScreenWidth + kEntrySpacing * random(kEntryChoices));
        sprite = kind.images[kind.firstLeftFacing].data();
    }
    imageTimer = 0;
}

void BonusTarget::animate(const BonusTargetKind& kind)
{
    if (imageTimer != kImageFrames) return;
    const int first = fromLeft == 1 ? kind.firstRightFacing : kind.firstLeftFacing;
    sprite = sprite == kind.images[first].data() ? kind.images[first + 1].data() : kind.images[first].data();
    imageTimer = 0;
}

// Once it is fully past the far side it is gone and draws nothing; until then each step
// uncovers the column at its trailing edge.
void BonusTarget::walk()
{
    if (fromLeft == 1) {
        if (x > kScreenWidth) {
            active = 0;
            appearTimer = kReappearFrames;
            return;
        }
        if (x >= 0 && x < kScreenWidth) restoreBox(x, y, 1, kHeight, kClipColumns);
        ++x;
    } else {
        if (x < -(kWidth - 1)) {
            active = 0;
            appearTimer = kReappearFrames;
            return;
        }
        const int trailingColumn = x + kWidth - 1;
        if (trailingColumn >= 0 && trailingColumn < kScreenWidth) {
            restoreBox(trailingColumn, y, 1, kHeight, kClipColumns);
        }
        --x;
    }
    draw();
}

// Strict bounds: the shot must lie inside the box's rim. The resting shot at x 500,
// where a target that entered off the right edge may stand, never counts, though shotY
// still holds the row where the last shot ended. The tone cuts short any tone running.
void BonusTarget::takeShot()
{
    if (world.shotX == kShotRestingX) return;
    if (x < world.shotX && world.shotX < x + kWidth - 1 && y < world.shotY && world.shotY < y + kHeight - 1) {
        restoreBox(x, y, kWidth, kHeight, kClipColumns);
        active = 0;
        awardPoints(kPoints);
        world.shotActive = 0;
        world.soundTimer = kKillToneFrames;
        pc::sound(kKillToneHz);
        appearTimer = kReappearFrames;
    }
}

// Its rows always lie inside the playfield; only the sides need cutting.
void BonusTarget::draw() const { drawImage(x, y, sprite, kWidth, kHeight, kClipColumns); }

}  // namespace tangleroo
