// PLACEHOLDER until this creature is built.
#include "creatures/spider.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

Spider::Spider() = default;
void Spider::reset() {}
void Spider::update() {}

void writeSpidersJson(JsonWriter& json)
{
    json.beginArray("spiders");
    for (int i = 0; i < settings.numSpiders; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
