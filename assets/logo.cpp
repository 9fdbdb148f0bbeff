/*
 * Builds the letters from boxes, slanted strokes and holes, then paints them in two passes. The
 * first tests each pixel's centre against the letters and stores the face row it hits, or -1, in a
 * buffer. The second looks at neighbouring entries to choose between rim, face, extrusion and
 * outline, so the buffer must be complete before it starts. Pixels in none of these layers are
 * left alone, so the background has to be drawn beforehand.
 */
#include "logo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "palette_indexes.h"

namespace title_art {

namespace {

constexpr int kLetterHeight = 36;
constexpr int kStroke = 8;
constexpr int kGap = 4;
constexpr int kDepth = 5;        // of the extrusion, down and to the right
constexpr double kSlant = 0.18;  // forward lean, in pixels across per pixel up

enum Corner : uint8_t { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8, kAll = 15 };

// An axis-aligned box [left, right) x [top, bottom) in letter units, with the chosen corners
// cut off at 45 degrees by `chamfer`.
struct Box {
    int left, top, right, bottom;
    int chamfer = 0;
    uint8_t corners = 0;

    bool contains(double x, double y) const
    {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        // A corner is cut where the distances to its two edges add up to less than the chamfer:
        // with 12, a point 5 from each is out and one 6 from each is in.
        const double c = chamfer;
        if ((corners & kTopLeft) && (x - left) + (y - top) < c) return false;
        if ((corners & kTopRight) && (right - x) + (y - top) < c) return false;
        if ((corners & kBottomLeft) && (x - left) + (bottom - y) < c) return false;
        if ((corners & kBottomRight) && (right - x) + (bottom - y) < c) return false;
        return true;
    }
};

// A stroke of half-width `half` from (x0, y0) to (x1, y1), square at the ends.
struct Stroke {
    double x0, y0, x1, y1, half;

    bool contains(double x, double y) const
    {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length = std::hypot(dx, dy);
        // Distance along the stroke from its start, then sideways from its centre line. The two
        // ends must differ, since both values are divided by the length.
        const double along = ((x - x0) * dx + (y - y0) * dy) / length;
        const double across = std::abs((x - x0) * dy - (y - y0) * dx) / length;
        return along >= 0 && along <= length && across <= half;
    }
};

struct Letter {
    int width;
    std::vector<Box> boxes;
    std::vector<Stroke> strokes;
    std::vector<Box> holes;

    bool contains(double x, double y) const
    {
        // Holes are tested first and win over both boxes and strokes.
        for (const Box& hole : holes) {
            if (hole.contains(x, y)) return false;
        }
        for (const Box& box : boxes) {
            if (box.contains(x, y)) return true;
        }
        for (const Stroke& stroke : strokes) {
            if (stroke.contains(x, y)) return true;
        }
        return false;
    }
};

constexpr int H = kLetterHeight;
constexpr int S = kStroke;

Letter letterT() { return {30, {{0, 0, 30, S}, {11, 0, 19, H}}, {}, {}}; }

Letter letterA()
{
    return {30,
            {{0, 0, 30, H, 12, kTopLeft | kTopRight}},
            {},
            {{S, S, 30 - S, 15, 4, kTopLeft | kTopRight}, {S, 22, 30 - S, H}}};
}

Letter letterN() { return {30, {{0, 0, S, H}, {30 - S, 0, 30, H}}, {{S - 2.0, 1.0, 30 - S + 2.0, H - 1.0, 5.5}}, {}}; }

// The first hole runs to the right edge and opens the letter; together the three leave the bar
// standing at rows 16 to 22 from column 15.
Letter letterG()
{
    return {30,
            {{0, 0, 30, H, 12, kAll}},
            {},
            {{S, S, 30, 16}, {S, 16, 15, H - S, 4, kBottomLeft}, {15, 23, 30 - S, H - S}}};
}

Letter letterL() { return {27, {{0, 0, S, H}, {0, H - S, 27, H}}, {}, {}}; }

Letter letterE() { return {27, {{0, 0, S, H}, {0, 0, 27, S}, {0, 14, 23, 22}, {0, H - S, 27, H}}, {}, {}}; }

Letter letterR()
{
    return {30,
            {{0, 0, S, H}, {0, 0, 30, 22, 10, kTopRight | kBottomRight}},
            {{15.0, 19.0, 26.0, H - 1.0, 4.5}},
            {{S, S, 30 - S, 14, 3, kTopRight | kBottomRight}}};
}

Letter letterO() { return {30, {{0, 0, 30, H, 12, kAll}}, {}, {{S, S, 30 - S, H - S, 4, kAll}}}; }

// The face: white-hot at the top, through yellow and orange, to red and magenta.
uint8_t faceShade(int row)
{
    // Rows 0 to 2 take steps 4, 8 and 12; yellow to red then runs from 0 to 8 by row 17, and red
    // to magenta from 0 to 9 by row 35.
    if (row < 3) return shade(kWhiteToYellow, 4 + 4 * row);
    if (row < 18) return shade(kYellowToRed, (row - 3) * 9 / 15);
    return shade(kRedToMagenta, (row - 18) * 10 / 18);
}

}  // namespace

void drawLogo(Canvas& canvas, int top)
{
    const std::array<Letter, 9> letters = {letterT(), letterA(), letterN(), letterG(), letterL(),
                                           letterE(), letterR(), letterO(), letterO()};
    // Starts one gap short because nine letters have eight gaps: 264 + 32 = 296. With a lean of 6
    // and a depth of 5, left becomes 13 / 2 = 6.
    int total = -kGap;
    for (const Letter& letter : letters) total += letter.width + kGap;
    const int lean = static_cast<int>((H - 1) * kSlant);
    const int left = (kWidth - total - lean - kDepth) / 2;

    // Which pixels each layer covers, in picture coordinates.
    constexpr int kMargin = 4;
    // The margin must cover at least the outline's two pixels.
    const int areaTop = top - kMargin, areaBottom = top + H + kDepth + kMargin;
    auto faceAt = [&](int x, int y) -> int {
        const int row = y - top;
        if (row < 0 || row >= H) return -1;
        // Undoes the lean: the bottom row is not shifted, the top row by 6.3 pixels.
        const double rowLean = (H - 1 - row) * kSlant;
        int originX = left;
        for (const Letter& letter : letters) {
            const double localX = x + 0.5 - originX - rowLean;
            // The width and row limits also trim the square stroke ends that stick out of the N
            // and R.
            if (localX >= 0 && localX < letter.width && letter.contains(localX, row + 0.5)) return row;
            originX += letter.width + kGap;
        }
        return -1;
    };

    const int width = kWidth;
    std::vector<int> face(static_cast<std::size_t>(width) * kHeight, -1);
    for (int y = std::max(0, areaTop); y < std::min(kHeight, areaBottom); ++y) {
        for (int x = 0; x < width; ++x) face[y * width + x] = faceAt(x, y);
    }
    // Positions off the picture count as empty, so the neighbour tests may look past its edges.
    auto isFace = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < kHeight && face[y * width + x] >= 0;
    };
    auto extrusionDepth = [&](int x, int y) {
        // The nearest face pixel up and to the left gives the depth, so the extrusion's shade
        // falls from 8 beside the face to 4 at depth 5.
        for (int d = 1; d <= kDepth; ++d) {
            if (isFace(x - d, y - d)) return d;
        }
        return 0;
    };
    auto isSolid = [&](int x, int y) { return isFace(x, y) || extrusionDepth(x, y) > 0; };

    for (int y = std::max(0, areaTop); y < std::min(kHeight, areaBottom); ++y) {
        for (int x = 0; x < width; ++x) {
            if (isFace(x, y)) {
                // A bright rim where the face meets the light from the upper left.
                const bool rim = !isFace(x - 1, y) || !isFace(x, y - 1);
                canvas.plot(x, y, rim ? shade(kWhiteToYellow, 2) : faceShade(face[y * width + x]));
            } else if (const int depth = extrusionDepth(x, y); depth > 0) {
                canvas.plot(x, y, shade(kBlackToRed, 9 - depth));
            } else {
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy) {
                    for (int dx = -2; dx <= 2 && !near; ++dx) near = isSolid(x + dx, y + dy);
                }
                if (near) canvas.plot(x, y, kBlack);
            }
        }
    }
}

}  // namespace title_art
