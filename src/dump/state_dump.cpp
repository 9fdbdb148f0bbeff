/*
 * Gathers the game's global state into one JSON object and returns it as text. The helpers here
 * add their members straight to the object that gameStateJson has opened, without a level of their
 * own, so their keys share one namespace and must differ from each other. The globals are only
 * read here, and the queue of field changes is listed without being applied, so the grid is shown
 * as it stands before those changes.
 */
#include "dump/state_dump.h"

#include "dump/creature_dump.h"
#include "dump/high_score_dump.h"
#include "dump/json_writer.h"
#include "field/mushroom_field.h"
#include "player/shooter.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

void writeSettings(JsonWriter& json)
{
    json.number("difficultyLevel", settings.difficultyLevel);
    json.number("invincible", settings.invincible);
    json.number("soundEffects", settings.soundEffects);
    json.number("numPlayers", settings.numPlayers);
    json.number("numMushrooms", settings.numMushrooms);
    json.number("numSegments", settings.numSegments);
    json.number("numSpiders", settings.numSpiders);
    json.number("numBees", settings.numBees);
    json.number("numMosquitoes", settings.numMosquitoes);
    json.number("numDragonflies", settings.numDragonflies);
    json.number("numEarwigs", settings.numEarwigs);
    json.number("numBeetles", settings.numBeetles);
    json.number("numWorms", settings.numWorms);
}

void writeWorld(JsonWriter& json)
{
    json.number("level", world.level);
    json.number("playersLeft", world.playersLeft);
    json.number("lifeRunning", world.lifeRunning);
    json.number("segmentsLeft", world.segmentsLeft);
    json.number("score", world.score);
    json.number("bonusPoints", world.bonusPoints);
    json.string("scoreText", world.scoreText);
    json.number("soundTimer", world.soundTimer);
    json.number("playerAreaClear", world.playerAreaClear);
    json.number("playerAreaHasMushrooms", world.playerAreaHasMushrooms);
    json.number("shooterX", world.shooterX);
    json.number("shooterY", world.shooterY);
    json.number("shotX", world.shotX);
    json.number("shotY", world.shotY);
    json.number("shotActive", world.shotActive);
    json.number("shooterHit", world.shooterHit);
    json.number("pendingShiftsUp", world.pendingShiftsUp);
    json.number("pendingShiftsDown", world.pendingShiftsDown);
}

void writeField(JsonWriter& json)
{
    std::string grid;
    grid.reserve(sizeof mushroomGrid);
    // One digit for each cell, column after column as the grid is stored: column 2, row 3 is
    // character 2 * 25 + 3 = 53. Kinds 0 to 5 stay single digits.
    for (uint8_t kind : mushroomGrid) grid += static_cast<char>('0' + kind);
    json.string("mushroomGrid", grid);

    json.number("fieldChangeCount", fieldChangeCount);
    // Bottom of the stack first: the order in which the changes were appended.
    json.beginArray("fieldChangeQueue");
    // Places start at 1 because an append raises the count before it stores; with a count of 0 the
    // array is empty. The field applies changes from the last place down, so when two entries name
    // the same cell, the one listed first here is the one left standing.
    for (int place = 1; place <= fieldChangeCount; ++place) {
        const FieldChange& change = fieldChangeQueue[place];
        json.beginObject();
        json.number("column", change.column);
        json.number("row", change.row);
        json.number("kind", change.kind);
        json.endObject();
    }
    json.endArray();
}

void writeShooterAndPacing(JsonWriter& json, const FramePacingState& pacing)
{
    // Compares the image's address, not its pixels; a pointer to anything but the firing image
    // reads as normal.
    json.string("shooterImage", shooterImage == &kFiringShooterImage ? "firing" : "normal");
    json.number("frames", pacing.frames);
    json.number("calibrationPolls", pacing.calibrationPolls);
    json.number("delayLoops", pacing.delayLoops);
}

}  // namespace

std::string gameStateJson(const FramePacingState& pacing)
{
    JsonWriter json;
    json.beginObject();
    writeSettings(json);
    writeWorld(json);
    writeShooterAndPacing(json, pacing);
    writeField(json);
    writeSpidersJson(json);
    writeBeesJson(json);
    writeMosquitoesJson(json);
    writeDragonfliesJson(json);
    writeEarwigsJson(json);
    writeBeetlesJson(json);
    writeWormsJson(json);
    writeMillipedeSegmentsJson(json);
    writeHighScoresJson(json);
    json.endObject();
    // The text belongs to the local writer, so it is returned as a copy that outlives it.
    return json.text();
}

}  // namespace tangleroo
