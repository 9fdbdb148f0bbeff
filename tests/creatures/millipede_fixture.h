// A clean field and segment table for millipede tests, on the game stage.
//
// These tests call only PC services that need no host (video memory, the speaker, the
// calendar), so they run on the PC that pc/dos.h reaches outside a run of the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "creatures/millipede.h"
#include "field/mushroom_field.h"
#include "shell/game_stage.h"

namespace tangleroo::testing {

class MillipedeFixture : public GameStage {
protected:
    void SetUp() override;

    // The globals as loaded but the generator, which runs on (an empty field, no marks, no
    // queued changes, every record as constructed, the shot at rest), the shooter out of
    // reach, silence, and the screen in mode 13h, cleared.
    void clearScene();

    // Records 1..segments alive and linked behind the sentinel, each at a cell boundary
    // and climbing, as a wave leaves them; the caller places them.
    void makeChain(int segments);
    // A lone head at a cell boundary, deciding from `state` at its next update.
    MillipedeSegment& placeHead(int16_t x, int16_t y, uint8_t state, uint8_t climbing);

    // What the frame does for the millipede: the field's pending changes, then every record.
    void millipedeFrame();
    void millipedeFrames(int count);

    // Through the field's queue, so the grid, the screen and the background buffer agree.
    void putMushroom(int column, int row, uint8_t kind = kWholeMushroom);
    void markCell(int column, int row);
    uint8_t markAt(int column, int row) const;

    // Makes the next random(1000) escape (10 or less) or eat through (above 10).
    void forceNextEscapeDraw(bool escape);

    void startTone(unsigned hz, uint16_t frames);
};

// Runs `draws` with the generator reseeded from the clock, then reseeds it again within the
// same second, so the game's next draws repeat what `draws` saw.
void drawAheadThenRewind(const std::function<void()>& draws);

}  // namespace tangleroo::testing
