// PLACEHOLDER until the main menu is built: one game, then Quit.
#include "shell/main_menu.h"

namespace tangleroo {

MenuChoice runMainMenu()
{
    static bool played = false;
    if (played) return Quit;
    played = true;
    return Play;
}

}  // namespace tangleroo
