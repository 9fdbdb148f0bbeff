// The creature tables in the headless dump: for each kind the entries that take part, one
// object each, under the table's own name. A `sprite` is the index of the image shown in
// the kind's images (-1 while it shows none yet); a segment's `leader` is the
// leader's record index (-1 before the first wave has linked the chain).
#pragma once

#include "dump/json_writer.h"

namespace tangleroo {

void writeSpidersJson(JsonWriter& json);
void writeBeesJson(JsonWriter& json);
void writeMosquitoesJson(JsonWriter& json);
void writeDragonfliesJson(JsonWriter& json);
void writeEarwigsJson(JsonWriter& json);
void writeBeetlesJson(JsonWriter& json);
void writeWormsJson(JsonWriter& json);
void writeMillipedeSegmentsJson(JsonWriter& json);

}  // namespace tangleroo
