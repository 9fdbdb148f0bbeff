// PLACEHOLDER until this creature is built.
#include "creatures/worm.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Worm::Worm() = default;
void Worm::reset() {}
void Worm::update() {}

// Writes one empty object for each configured worm, so the array's length follows
// settings.numWorms; a count of zero gives an empty array.
void writeWormsJson(JsonWriter& json)
{
    json.beginArray("worms");
    for (int i = 0; i < settings.numWorms; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
