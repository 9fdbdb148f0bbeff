/*
 * Runs test code as the program on an emulated PC, then lets the test read back the game's
 * globals, the screen and the speaker. SetUp gives the globals fixed values; play then sets up
 * graphics mode, palette and field inside runProgram before it hands control to the test's body.
 * Background pixels come from a global buffer and screen pixels from screenPixel, so the two can
 * be checked apart.
 */
#include "shell/game_on_pc.h"

#include <cstring>

#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/font.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "world/world_state.h"

namespace tangleroo::testing {

// These globals outlive a single test, so whatever one test leaves here would reach the next.
// Zeroing fieldChangeCount drops queued changes without clearing the queue's entries.
void resetGameGlobals()
{
    settings = GameSettings{};
    world = WorldState{};
    std::memset(mushroomGrid, 0, sizeof mushroomGrid);
    fieldChangeCount = 0;
    std::memset(BackgroundBuffer, 0, kScreenBytes);
    currentPalette = Palette{};
    shooterImage = &kNormalShooterImage;
    framesThisGame = 0;
}

void GameOnPc::SetUp()
{
    resetGameGlobals();
    // Must follow the reset, which would put the default count back.
    settings.numMushrooms = 0;
}

void GameOnPc::play(const std::function<void()>& body)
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

void GameOnPc::runProgram(const std::function<void()>& body)
{
    machine.run([&] {
        body();
        return 0;
    });
}

void GameOnPc::placeMushroom(int column, int row, uint8_t kind)
{
    mushroomField.appendFieldChange(static_cast<int16_t>(column), static_cast<int16_t>(row), kind);
    mushroomField.applyFieldChanges();
}

uint8_t GameOnPc::backgroundPixel(int x, int y) { return BackgroundBuffer[y * kScreenWidth + x]; }

std::vector<uint8_t> GameOnPc::screenBox(int x, int y, int width, int height) const
{
    std::vector<uint8_t> box;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) box.push_back(screenPixel(x + i, y + j));
    }
    return box;
}

bool GameOnPc::textShows(int column, int row, const std::string& text) const
{
    for (size_t k = 0; k < text.size(); ++k) {
        const pc::Glyph& glyph = pc::fontGlyph(static_cast<uint8_t>(text[k]));
        const int left = 8 * (column - 1 + static_cast<int>(k));
        const int top = 8 * (row - 1);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                // Bit 7 is the glyph's leftmost pixel, so i = 0 shifts by 7. Any nonzero screen
                // index counts as set, whatever its colour.
                const bool set = (glyph[j] >> (7 - i) & 1) != 0;
                if ((screenPixel(left + i, top + j) != 0) != set) return false;
            }
        }
    }
    return true;
}

std::vector<unsigned> GameOnPc::speakerRequests() const
{
    std::vector<unsigned> requests;
    for (const TestHost::SpeakerChange& change : host.speaker()) {
        // A speaker that is off reports 0, even if its state still holds a frequency.
        requests.push_back(change.state.on ? change.state.requestedHz : 0);
    }
    return requests;
}

}  // namespace tangleroo::testing
