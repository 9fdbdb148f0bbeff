// PLACEHOLDER until this creature is built.
#include "creatures/dragonfly.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Dragonfly::Dragonfly() = default;
void Dragonfly::reset() {}
void Dragonfly::update() {}

void writeDragonfliesJson(JsonWriter& json)
{
    json.beginArray("dragonflies");
    for (int i = 0; i < settings.numDragonflies; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
