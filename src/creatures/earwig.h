// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Earwig {
public:
    Earwig();
    void reset();
    void update();
};

constexpr int kEarwigsCapacity = 10;
extern Earwig earwigs[kEarwigsCapacity];

// The entries that take part, one object each, as the array "earwigs".
void writeEarwigsJson(JsonWriter& json);

}  // namespace tangleroo
