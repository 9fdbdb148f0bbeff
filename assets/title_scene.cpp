#include "title_scene.h"

#include <cmath>
#include <cstdint>

#include "figures.h"
#include "logo.h"
#include "menu_buttons.h"
#include "palette_indexes.h"

namespace title_art {

namespace {

constexpr int kPlayerAreaTop = 150;

// A fixed scatter of stars: the same picture on every build.
void drawStars(Canvas& canvas)
{
    uint32_t seed = 0x7A17u;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 90; ++i) {
        const int x = next(kWidth), y = next(kPlayerAreaTop - 10);
        const int brightness = next(16);
        canvas.plot(x, y, brightness > 13 ? kWhite : shade(kBlackToWhite, 4 + brightness / 2));
    }
}

// Night deepening to a dark blue over the field, dithered so that the few steps of the
// ramp blend instead of banding.
void drawSky(Canvas& canvas)
{
    constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < kPlayerAreaTop; ++y) {
        const int level = y < 56 ? 0 : (y - 56) * 6 * 16 / (kPlayerAreaTop - 56);
        for (int x = 0; x < kWidth; ++x) {
            const int step = level / 16 + (level % 16 > kBayer[y % 4][x % 4] ? 1 : 0);
            canvas.plot(x, y, shade(kBlackToBlue, step));
        }
    }
    drawStars(canvas);
}

// Small mushrooms in the cells of the game's field, thinning out toward the top.
void drawFieldMushrooms(Canvas& canvas)
{
    constexpr int kCells[][2] = {{1, 9},   {5, 12},  {9, 8},   {12, 15}, {14, 10}, {18, 13},
                                 {21, 9},  {24, 16}, {27, 11}, {30, 14}, {33, 8},  {36, 12},
                                 {38, 16}, {3, 16},  {16, 17}, {7, 14},  {29, 17}, {35, 15}};
    for (const auto& cell : kCells) drawMushroom(canvas, cell[0] * 8 + 4, cell[1] * 8 + 8, 10);
}

void drawPlayerArea(Canvas& canvas) { canvas.fillRect(0, kPlayerAreaTop, kWidth - 1, kButtonTop - 1, kBrown); }

void drawMillipede(Canvas& canvas)
{
    // Heading left along one row, its tail still coming round the turn from the row above.
    constexpr double kRow = 108, kRowAbove = 86, kSpacing = 12;
    constexpr double kHeadX = 70, kTurnX = 166;
    constexpr double kTurnRadius = (kRow - kRowAbove) / 2;
    constexpr int kSegments = 12;
    constexpr double kPi = 3.14159265358979;
    auto pointAt = [&](double distance, double& x, double& y) {
        const double straight = kTurnX - kHeadX;
        const double turn = kPi * kTurnRadius;
        if (distance <= straight) {
            x = kHeadX + distance;
            y = kRow;
        } else if (distance <= straight + turn) {
            const double angle = (distance - straight) / kTurnRadius;
            x = kTurnX + std::sin(angle) * kTurnRadius;
            y = kRow - kTurnRadius + std::cos(angle) * kTurnRadius;
        } else {
            x = kTurnX - (distance - straight - turn);
            y = kRowAbove;
        }
    };
    // Drawn from the tail forward, so each segment overlaps the one behind it.
    for (int i = kSegments; i >= 1; --i) {
        double x = 0, y = 0;
        pointAt(i * kSpacing, x, y);
        drawMillipedeSegment(canvas, x, y, i % 2 == 0);
    }
    drawMillipedeHead(canvas, kHeadX, kRow, true);
}

}  // namespace

void drawTitleScene(Canvas& canvas)
{
    drawSky(canvas);
    drawPlayerArea(canvas);
    drawLogo(canvas, 12);

    drawFieldMushrooms(canvas);
    drawMushroom(canvas, 30, 100, 16);
    drawMushroom(canvas, 258, 92, 14);
    drawMushroom(canvas, 200, 128, 18);
    drawMushroom(canvas, 120, 140, 14);
    drawMushroom(canvas, 290, 140, 20);
    drawMushroom(canvas, 44, 146, 18);
    drawMillipede(canvas);
    drawBee(canvas, 118, 70);
    drawDragonfly(canvas, 236, 70);
    drawMosquito(canvas, 58, 76);
    drawSpider(canvas, 250, 158);
    drawBeetle(canvas, 96, 163);
    drawMushroom(canvas, 20, 172, 16);
    drawShooter(canvas, 160, 172, 118);

    drawMenuButtons(canvas);
}

}  // namespace title_art
