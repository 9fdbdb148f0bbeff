/*
 * Takes the program from start-up to its exit. Start-up resets the globals and insists on a mouse
 * before anything is loaded. The menu then alternates with the screen chosen from it until Quit or
 * Escape, after which text mode returns and the buffers are freed.
 */
#include "shell/program.h"

#include "display/screen.h"
#include "display/title_picture.h"
#include "input/mouse.h"
#include "options/options_screen.h"
#include "pc/dos.h"
#include "scores/high_score_file.h"
#include "scores/high_score_screen.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "world/random.h"

namespace tangleroo {

namespace {

constexpr int kNoMouseStatus = 1;

void requireMouse()
{
    if (mouseDriverReset()) return;
    pc::clrscr();
    pc::printf("Requires Microsoft Mouse.\n");
    pc::exitProgram(kNoMouseStatus);
}

void runMenuLoop()
{
    for (;;) {
        switch (runMainMenu()) {
        case Options: runOptionsScreen(); break;
        case Play: runGame(); break;
        case HighScores: showHighScores(); break;
        case Quit:
        case Escape: return;
        default: break;  // anything else shows the menu again
        }
    }
}

void releaseScreenBuffers()
{
    // The null pointers tell resetGameGlobals to allocate again when gameMain runs a second time
    // in the same process.
    delete[] BackgroundBuffer;
    BackgroundBuffer = nullptr;
    delete[] PictureBuffer;
    PictureBuffer = nullptr;
}

}  // namespace

int gameMain()
{
    // This comes first because an earlier run leaves null screen buffers and its last game's state
    // behind.
    resetGameGlobals();
    pc::clrscr();
    requireMouse();
    mouseDriverEnable();
    loadTitlePicture();
    initClickRegions();
    reseedRandom();
    setVideoMode(pc::kModeGraphics);
    loadHighScores();

    runMenuLoop();

    setVideoMode(pc::kModeText80);
    pc::nosound();
    releaseScreenBuffers();
    mouseResetAll();
    showCredits();
    return 0;
}

}  // namespace tangleroo
