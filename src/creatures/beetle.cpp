// PLACEHOLDER until this creature is built.
#include "creatures/beetle.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Beetle::Beetle() = default;
void Beetle::reset() {}
void Beetle::update() {}

void writeBeetlesJson(JsonWriter& json)
{
    json.beginArray("beetles");
    for (int i = 0; i < settings.numBeetles; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
