// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Spider {
public:
    Spider();
    void reset();
    void update();
};

constexpr int kSpidersCapacity = 20;
extern Spider spiders[kSpidersCapacity];

// The entries that take part, one object each, as the array "spiders".
void writeSpidersJson(JsonWriter& json);

}  // namespace tangleroo
