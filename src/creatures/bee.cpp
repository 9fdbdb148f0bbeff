// PLACEHOLDER until this creature is built.
#include "creatures/bee.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Bee::Bee() = default;
void Bee::reset() {}
void Bee::update() {}

void writeBeesJson(JsonWriter& json)
{
    json.beginArray("bees");
    for (int i = 0; i < settings.numBees; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
