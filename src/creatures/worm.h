// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Worm {
public:
    Worm();
    void reset();
    void update();
};

constexpr int kWormsCapacity = 10;
extern Worm worms[kWormsCapacity];

// The entries that take part, one object each, as the array "worms".
void writeWormsJson(JsonWriter& json);

}  // namespace tangleroo
