// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Beetle {
public:
    Beetle();
    void reset();
    void update();
};

constexpr int kBeetlesCapacity = 11;
extern Beetle beetles[kBeetlesCapacity];

// The entries that take part, one object each, as the array "beetles".
void writeBeetlesJson(JsonWriter& json);

}  // namespace tangleroo
