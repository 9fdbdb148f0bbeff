/*
 * Implements the fixture that runs a test's body as the program on its own PC, with the game's
 * globals reset on both sides of the test. play builds on runProgram and adds the graphics,
 * palette and field setup. Some readers look at this fixture's host and machine, others at globals
 * or at whichever PC is current, so where a test calls them matters.
 */
#include "shell/game_stage.h"

#include <cstring>

#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "pc/font.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "world/world_state.h"

namespace tangleroo::testing {

void GameStage::SetUp()
{
    resetGameGlobals();
    settings.numMushrooms = 0;
}

// The globals and the PC that is current outside a run are shared between tests, so both the game
// state and any sounding tone are cleared.
void GameStage::TearDown()
{
    resetGameGlobals();
    pc::nosound();
}

void GameStage::play(const std::function<void()>& body)
{
    runProgram([&] {
        setVideoMode(pc::kModeGraphics);
        clearPalette();
        buildGamePalette();
        loadPalette();
        mushroomField.newField();
        showPlayfield();
        body();
    });
}

void GameStage::runProgram(const std::function<void()>& body)
{
    machine.run([&] {
        body();
        return 0;
    });
}

void GameStage::placeMushroom(int column, int row, uint8_t kind)
{
    mushroomField.appendFieldChange(static_cast<int16_t>(column), static_cast<int16_t>(row), kind);
    mushroomField.applyFieldChanges();
}

uint8_t GameStage::backgroundPixel(int x, int y) { return BackgroundBuffer[y * kScreenWidth + x]; }

std::vector<uint8_t> GameStage::screenBox(int x, int y, int width, int height) const
{
    std::vector<uint8_t> box;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) box.push_back(screenPixel(x + i, y + j));
    }
    return box;
}

bool GameStage::textShows(int column, int row, const std::string& text) const
{
    for (size_t k = 0; k < text.size(); ++k) {
        const pc::Glyph& glyph = pc::fontGlyph(static_cast<uint8_t>(text[k]));
        // Cells count from 1: column 2, row 3 has its top-left pixel at (8, 16).
        const int left = 8 * (column - 1 + static_cast<int>(k));
        const int top = 8 * (row - 1);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                const bool set = (glyph[j] >> (7 - i) & 1) != 0;
                if ((screenPixel(left + i, top + j) != 0) != set) return false;
            }
        }
    }
    return true;
}

std::vector<unsigned> GameStage::speakerRequests() const
{
    std::vector<unsigned> requests;
    for (const TestHost::SpeakerChange& change : host.speaker()) {
        requests.push_back(change.state.on ? change.state.requestedHz : 0);
    }
    return requests;
}

unsigned GameStage::speakerHz()
{
    // Asks the current PC, which is this fixture's machine only while a body runs; speakerRequests
    // reads the fixture's own host instead.
    const pc::SpeakerState& state = pc::Machine::current().speaker().state();
    return state.on ? state.requestedHz : 0;
}

std::vector<FieldChange> GameStage::queuedChanges()
{
    // Queue entries are numbered from 1, so a count of 2 returns entries 1 and 2, and a count of 0
    // returns an empty vector.
    return {fieldChangeQueue + 1, fieldChangeQueue + 1 + fieldChangeCount};
}

}  // namespace tangleroo::testing
