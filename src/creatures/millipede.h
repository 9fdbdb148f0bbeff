// PLACEHOLDER until the millipede is built: the segment record, its table and its dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class MillipedeSegment {
public:
    MillipedeSegment();
    void update();
};

constexpr int kMillipedeSegmentsCapacity = 201;
extern MillipedeSegment millipedeSegments[kMillipedeSegmentsCapacity];

// Starts a new wave of numSegments records (record 0 the sentinel).
void resetMillipede();

// The records that take part, as the array "millipedeSegments".
void writeMillipedeSegmentsJson(JsonWriter& json);

}  // namespace tangleroo
