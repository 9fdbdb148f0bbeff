// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Bee {
public:
    Bee();
    void reset();
    void update();
};

constexpr int kBeesCapacity = 21;
extern Bee bees[kBeesCapacity];

// The entries that take part, one object each, as the array "bees".
void writeBeesJson(JsonWriter& json);

}  // namespace tangleroo
