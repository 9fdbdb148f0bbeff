// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Dragonfly {
public:
    Dragonfly();
    void reset();
    void update();
};

constexpr int kDragonfliesCapacity = 21;
extern Dragonfly dragonflies[kDragonfliesCapacity];

// The entries that take part, one object each, as the array "dragonflies".
void writeDragonfliesJson(JsonWriter& json);

}  // namespace tangleroo
