// PLACEHOLDER until this creature is built.
#include "creatures/mosquito.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Mosquito::Mosquito() = default;
void Mosquito::reset() {}
void Mosquito::update() {}

void writeMosquitoesJson(JsonWriter& json)
{
    json.beginArray("mosquitoes");
    for (int i = 0; i < settings.numMosquitoes; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
