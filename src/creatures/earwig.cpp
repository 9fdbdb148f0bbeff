// PLACEHOLDER until this creature is built.
#include "creatures/earwig.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Earwig::Earwig() = default;
void Earwig::reset() {}
void Earwig::update() {}

void writeEarwigsJson(JsonWriter& json)
{
    json.beginArray("earwigs");
    // The array gets one empty object per configured earwig, so its length equals
    // settings.numEarwigs; at zero it is still written, but empty.
    for (int i = 0; i < settings.numEarwigs; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
