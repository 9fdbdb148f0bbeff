#include "shell/main_menu.h"

#include "display/palette.h"
#include "display/screen.h"
#include "display/title_picture.h"
#include "input/mouse.h"
#include "pc/dos.h"

namespace tangleroo {

namespace {

constexpr uint8_t kLeftButton = 0;

// The bottom 24 rows cut into four columns of 80 pixels. The inside test is strict, so a
// button answers only inside its border: x 1..78 of its column and y 177..198.
struct MenuButton {
    MenuChoice choice;
    int16_t left;
    int16_t right;
};
constexpr int16_t kButtonsTop = 176;
constexpr int16_t kButtonsBottom = 199;

// In value order, which is not the order on the screen.
constexpr MenuButton kMenuButtons[] = {
    {Options, 0, 79},
    {Play, 80, 159},
    {Quit, 240, 319},
    {HighScores, 160, 239},
};

}  // namespace

MenuChoice runMainMenu()
{
    setVideoMode(pc::kModeGraphics);
    clearPalette();
    buildTitlePalette();
    loadPalette();
    showTitlePicture();

    clearClickRegions();
    for (const MenuButton& button : kMenuButtons) {
        addClickRegion(button.choice, button.left, kButtonsTop, button.right, kButtonsBottom, kLeftButton);
    }
    mouseReset();
    showMouseCursor();
    int16_t x = 0;
    int16_t y = 0;
    const int16_t choice = waitForClick(x, y);
    hideMouseCursor();
    return static_cast<MenuChoice>(choice);
}

}  // namespace tangleroo
