/*
 * Paints each figure from lines, single pixels and ellipses, mostly at fixed offsets from the
 * point the caller gives; the mushroom scales with its size instead. Nothing is kept between
 * calls, and a later shape overwrites an earlier one. The order inside a function therefore
 * matters: the creatures' legs, wings and antennae go down first so that the bodies hide their
 * roots, and eyes and markings follow.
 */
#include "figures.h"

#include <cmath>

#include "palette_indexes.h"
#include "shading.h"

namespace title_art {

// With size 24 and baseY 29 the stem starts at 15.8 and the cap's centre is at 16.8, its top about
// 10 rows higher. Row baseY itself is not painted.
void drawMushroom(Canvas& canvas, int cx, int baseY, int size)
{
    const double capRx = size / 2.0;
    const double capRy = size * 0.42;
    const double stemHalf = size * 0.17;
    const double stemTop = baseY - size * 0.55;
    // The stem, round: light on its left, shadow on its right.
    for (int y = static_cast<int>(stemTop); y < baseY; ++y) {
        for (int x = static_cast<int>(cx - stemHalf); x <= static_cast<int>(cx + stemHalf); ++x) {
            // u runs from about -1 at the stem's left edge to 1 at its right, which takes the
            // shade from 14 down to 5.
            const double u = (x + 0.5 - cx) / stemHalf;
            canvas.plot(x, y, shade(kBlueToWhite, static_cast<int>(14 - 4.5 * (u + 1))));
        }
    }
    const double capCy = stemTop + 1;
    // The gills' shadow under the cap, then the cap itself.
    flatEllipse(canvas, cx, capCy, capRx * 0.92, capRy * 0.32, shade(kBlackToRed, 4));
    // Cutting at the cap's own centre leaves a dome, so the lower half of the gills' ellipse stays
    // visible beneath it.
    shadedEllipse(canvas, cx, capCy, capRx, capRy, kRed, capCy);
    // White spots, smaller toward the rim where the cap turns away.
    const double spots[][3] = {{-0.5, -0.35, 0.11}, {0.12, -0.68, 0.1}, {0.58, -0.28, 0.09}};
    for (const auto& spot : spots) {
        const double sx = cx + spot[0] * capRx, sy = capCy + spot[1] * capRy;
        const double r = spot[2] * size;
        // Spots with a radius under 0.9 are left out: at size 8 the radii are 0.88, 0.8 and 0.72,
        // so the cap stays plain.
        if (r < 0.9) continue;
        flatEllipse(canvas, sx, sy, r, r * 0.85, shade(kRedToWhite, 14));
    }
}

void drawMillipedeSegment(Canvas& canvas, double cx, double cy, bool legsForward)
{
    const uint8_t legColour = shade(kBlackToGreen, 13);
    // Both feet shift two pixels to the same side, left when `legsForward` is set.
    const int lean = legsForward ? -2 : 2;
    for (const int side : {-1, 1}) {
        const int x = static_cast<int>(cx) + side * 3;
        canvas.line(x, static_cast<int>(cy) + 4, x + lean, static_cast<int>(cy) + 9, legColour);
    }
    shadedEllipse(canvas, cx, cy, 6.8, 6.2, kRed);
}

void drawMillipedeHead(Canvas& canvas, double cx, double cy, bool facingLeft)
{
    // Multiplying each horizontal offset by dir mirrors the head, so any added feature needs it
    // too.
    const int dir = facingLeft ? -1 : 1;
    const uint8_t antenna = shade(kBlackToGreen, 13);
    canvas.line(static_cast<int>(cx) + dir * 3, static_cast<int>(cy) - 5, static_cast<int>(cx) + dir * 8,
                static_cast<int>(cy) - 11, antenna);
    canvas.line(static_cast<int>(cx) + dir * 6, static_cast<int>(cy) - 3, static_cast<int>(cx) + dir * 12,
                static_cast<int>(cy) - 8, antenna);
    canvas.plot(static_cast<int>(cx) + dir * 8, static_cast<int>(cy) - 12, shade(kGreenToWhite, 8));
    canvas.plot(static_cast<int>(cx) + dir * 12, static_cast<int>(cy) - 9, shade(kGreenToWhite, 8));
    shadedEllipse(canvas, cx, cy, 7.5, 7.0, kCyan);
    // Eyes looking the way it goes, and a grin of mandibles.
    for (const double ex : {dir * 1.5, dir * 5.0}) {
        flatEllipse(canvas, cx + ex, cy - 2, 1.6, 2.0, kWhite);
        // The pupil sits 0.8 pixels off the eye's centre in the facing direction, and must follow
        // the white or be covered by it.
        canvas.plot(static_cast<int>(cx + ex + dir * 0.8), static_cast<int>(cy - 1.5), kBlack);
    }
    canvas.line(static_cast<int>(cx) + dir * 3, static_cast<int>(cy) + 4, static_cast<int>(cx) + dir * 7,
                static_cast<int>(cy) + 3, shade(kBlackToRed, 7));
}

void drawSpider(Canvas& canvas, int cx, int cy)
{
    const uint8_t leg = shade(kBlackToMagenta, 11);
    const uint8_t joint = shade(kBlackToMagenta, 15);
    // Four legs a side, each up to a knee and down to the ground.
    const int knees[4][2] = {{9, -7}, {12, -4}, {12, 0}, {9, 3}};
    // Knees and feet are paired by index and given for the right side; `side` mirrors them.
    const int feet[4][2] = {{15, 3}, {19, 6}, {19, 9}, {15, 11}};
    for (const int side : {-1, 1}) {
        for (int i = 0; i < 4; ++i) {
            const int kx = cx + side * knees[i][0], ky = cy + knees[i][1];
            canvas.line(cx + side * 2, cy, kx, ky, leg);
            canvas.line(kx, ky, cx + side * feet[i][0], cy + feet[i][1], leg);
            canvas.plot(kx, ky, joint);
        }
    }
    shadedEllipse(canvas, cx, cy + 2, 7.5, 6.0, kMagenta);
    shadedEllipse(canvas, cx, cy - 5, 4.5, 3.8, kMagenta);
    for (const int side : {-1, 1}) {
        canvas.plot(cx + side * 2, cy - 6, shade(kRedToWhite, 0));
        canvas.plot(cx + side * 1, cy - 6, shade(kRedToWhite, 0));
    }
    canvas.plot(cx, cy + 1, shade(kRedToWhite, 6));
    canvas.plot(cx, cy + 2, shade(kRedToWhite, 6));
    canvas.plot(cx - 1, cy + 2, shade(kRedToWhite, 6));
    canvas.plot(cx + 1, cy + 2, shade(kRedToWhite, 6));
}

void drawBee(Canvas& canvas, int cx, int cy)
{
    // Wings first, pale and see-through, behind the body.
    flatEllipse(canvas, cx - 5, cy - 7, 5.0, 3.0, shade(kBlueToWhite, 12));
    flatEllipse(canvas, cx + 4, cy - 8, 5.0, 3.0, shade(kBlueToWhite, 10));
    shadedEllipse(canvas, cx, cy, 8.0, 5.5, kYellow);
    for (const int stripe : {-3, 1, 5}) {
        for (int y = cy - 6; y <= cy + 6; ++y) {
            for (int x = cx + stripe; x <= cx + stripe + 1; ++x) {
                // The body's own radii, 8 and 5.5, trim the stripes to its outline: the column at
                // cx + 5 has u = 0.69 and keeps only rows cy - 4 to cy + 3.
                const double u = (x + 0.5 - cx) / 8.0, v = (y + 0.5 - cy) / 5.5;
                if (u * u + v * v <= 1.0) canvas.plot(x, y, shade(kBlackToRed, 2));
            }
        }
    }
    canvas.plot(cx + 8, cy, kBlack);
    canvas.plot(cx + 9, cy, kBlack);
    shadedEllipse(canvas, cx - 9, cy - 1, 3.5, 3.5, kGrey);
    canvas.plot(cx - 10, cy - 2, kBlack);
}

void drawDragonfly(Canvas& canvas, int cx, int cy)
{
    const uint8_t vein = shade(kBlueToWhite, 4);
    const uint8_t wing = shade(kCyanToBlue, 2);
    for (const int side : {-1, 1}) {
        for (const int row : {-2, 2}) {
            // The wing pairs lie 3.4 above and 1.4 below cy. Each wing reaches from 0.5 to 17.5
            // pixels sideways, so the vein from 2 to 16 stays inside it.
            const double wx = cx + side * 9.0, wy = cy + row * 1.2 - 1;
            flatEllipse(canvas, wx, wy, 8.5, 2.2, wing);
            canvas.line(static_cast<int>(cx + side * 2), static_cast<int>(wy), static_cast<int>(cx + side * 16),
                        static_cast<int>(wy), vein);
        }
    }
    // A long tail of small beads behind the head.
    for (int i = 0; i < 7; ++i) shadedEllipse(canvas, cx, cy + 3 + i * 2.3, 1.8, 1.6, kBlue);
    shadedEllipse(canvas, cx, cy, 2.8, 3.2, kBlue);
    shadedEllipse(canvas, cx, cy - 4, 3.2, 2.6, kGreen);
}

void drawMosquito(Canvas& canvas, int cx, int cy)
{
    const uint8_t leg = shade(kBlackToWhite, 9);
    // Three pairs of long, bent legs.
    const int knees[3][2] = {{5, 1}, {7, 4}, {5, 7}};
    const int feet[3][2] = {{9, 8}, {12, 11}, {8, 14}};
    for (const int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            canvas.line(cx, cy + 2, cx + side * knees[i][0], cy + knees[i][1], leg);
            canvas.line(cx + side * knees[i][0], cy + knees[i][1], cx + side * feet[i][0], cy + feet[i][1], leg);
        }
    }
    flatEllipse(canvas, cx - 6, cy - 3, 6.0, 2.2, shade(kBlueToWhite, 11));
    flatEllipse(canvas, cx + 6, cy - 3, 6.0, 2.2, shade(kBlueToWhite, 13));
    shadedEllipse(canvas, cx, cy + 6, 1.8, 5.0, kGrey);
    // Drawn after the long lower body, this ball covers its upper end, and the red head in turn
    // overlaps the ball.
    shadedEllipse(canvas, cx, cy, 2.8, 2.8, kGrey);
    shadedEllipse(canvas, cx, cy - 4, 2.0, 1.8, kRed);
    canvas.line(cx, cy - 5, cx, cy - 11, shade(kBlackToWhite, 12));
}

void drawBeetle(Canvas& canvas, int cx, int cy)
{
    const uint8_t leg = shade(kBlackToWhite, 7);
    for (const int side : {-1, 1}) {
        for (const int along : {-4, 0, 4}) {
            // Integer division halves `along`, so the outer feet land at -6 and 6 and the middle
            // one at 0, each moved one pixel by `side`: the legs splay outward.
            canvas.line(cx + along, cy + side * 3, cx + along + along / 2 + side, cy + side * 8, leg);
        }
    }
    canvas.line(cx - 9, cy - 1, cx - 14, cy - 4, leg);
    canvas.line(cx - 9, cy + 1, cx - 14, cy + 4, leg);
    shadedEllipse(canvas, cx - 8, cy, 3.0, 3.0, kGrey);
    shadedEllipse(canvas, cx + 1, cy, 8.0, 6.0, kGreen);
    canvas.line(cx - 5, cy, cx + 8, cy, shade(kBlackToGreen, 3));
}

void drawShooter(Canvas& canvas, int cx, int baseY, int shotTop)
{
    // The shot: a bolt of the red ramp with a hot tip.
    for (int y = shotTop; y < baseY - 17; ++y) {
        // The bolt fills columns cx and cx + 1, so the legs mirror about the line between them.
        // The flight stops at baseY - 18, leaving a blank row above the legs.
        canvas.plot(cx, y, shade(kRedToWhite, 2));
        canvas.plot(cx + 1, y, shade(kBlackToRed, 11));
    }
    canvas.fillRect(cx, shotTop - 2, cx + 1, shotTop, shade(kWhiteToYellow, 6));
    // Spread legs of the blue ramp, lighter toward the top, with the bolt loaded between them.
    constexpr int kLegHeight = 16;
    for (int row = 0; row < kLegHeight; ++row) {
        const int y = baseY - kLegHeight + row;
        // Multiplying before dividing keeps the fraction: spread grows from 0 at the top row to 8
        // at row 15, while the shade falls from 12 to 3.
        const int spread = row * 9 / kLegHeight;
        const uint8_t leg = shade(kBlueToWhite, 12 - row * 10 / kLegHeight);
        for (const int side : {-1, 1}) {
            const int x = side < 0 ? cx - spread : cx + 1 + spread;
            canvas.plot(x, y, leg);
            canvas.plot(x + side, y, leg);
            if (row > 4 && row < 11) canvas.plot(x - side, y, leg);
        }
        // The crossbar fills the space between the legs; the bolt is plotted afterwards so that it
        // lies on top.
        if (row >= 6 && row <= 8) canvas.fillRect(cx - spread + 1, y, cx + spread, y, leg);
        if (row < 12) {
            const uint8_t bolt = shade(kBlackToRed, 15 - (row % 6));
            canvas.plot(cx, y, row < 2 ? shade(kRedToWhite, 8) : bolt);
            canvas.plot(cx + 1, y, bolt);
        }
    }
}

}  // namespace title_art
