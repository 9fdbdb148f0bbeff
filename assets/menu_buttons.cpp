#include "menu_buttons.h"

#include <string_view>

#include "button_font.h"
#include "palette_indexes.h"
#include "shading.h"

namespace title_art {

namespace {

struct Button {
    std::string_view label;
    Hue hue;
};

// Left to right, as the menu reads the columns.
constexpr Button kButtons[] = {
    {"OPTIONS", kBlue},
    {"PLAY", kGreen},
    {"HIGH SCORES", kMagenta},
    {"QUIT", kRed},
};

void drawButton(Canvas& canvas, int left, const Button& button)
{
    const int right = left + kButtonWidth - 1;
    const Hue& hue = button.hue;
    canvas.fillRect(left, kButtonTop, right, kButtonBottom, kBlack);
    // The face: light at the top, deepening toward the bottom.
    for (int y = kButtonTop + 1; y < kButtonBottom; ++y) {
        const double light = 0.82 - 0.5 * (y - kButtonTop - 1) / (kButtonBottom - kButtonTop - 2);
        canvas.fillRect(left + 1, y, right - 1, y, lit(hue, light));
    }
    // A raised bevel: lit along the top and left, in shadow along the bottom and right.
    canvas.fillRect(left + 1, kButtonTop + 1, right - 1, kButtonTop + 1, lit(hue, 1.0));
    canvas.fillRect(left + 1, kButtonTop + 1, left + 1, kButtonBottom - 1, lit(hue, 0.92));
    canvas.fillRect(left + 2, kButtonBottom - 1, right - 1, kButtonBottom - 1, lit(hue, 0.18));
    canvas.fillRect(right - 1, kButtonTop + 2, right - 1, kButtonBottom - 1, lit(hue, 0.25));

    const int textX = left + (kButtonWidth - textWidth(button.label)) / 2;
    const int textY = kButtonTop + (kButtonBottom - kButtonTop + 1 - kGlyphHeight) / 2;
    drawText(canvas, textX + 1, textY + 1, button.label, [](int) { return kBlack; });
    drawText(canvas, textX, textY, button.label,
             [](int row) { return row < 4 ? kWhite : shade(kWhiteToYellow, 2 * row); });
}

}  // namespace

void drawMenuButtons(Canvas& canvas)
{
    int left = 0;
    for (const Button& button : kButtons) {
        drawButton(canvas, left, button);
        left += kButtonWidth;
    }
}

}  // namespace title_art
