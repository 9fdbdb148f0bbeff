// PLACEHOLDER until the millipede is built.
#include "creatures/millipede.h"

#include "shell/json_writer.h"
#include "world/world_state.h"

namespace tangleroo {

MillipedeSegment::MillipedeSegment() = default;
void MillipedeSegment::update() {}

void resetMillipede()
{
    // An empty wave that never ends by itself, as a wave of no segments does.
    world.segmentsLeft = 1;
}

void writeMillipedeSegmentsJson(JsonWriter& json)
{
    json.beginArray("millipedeSegments");
    for (int i = 0; i < settings.numSegments; ++i) {
        json.beginObject();
        json.endObject();
    }
    json.endArray();
}

}  // namespace tangleroo
