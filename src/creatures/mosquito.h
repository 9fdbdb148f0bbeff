// PLACEHOLDER until this creature is built: the class and its table's dump.
#pragma once

#include <cstdint>

namespace tangleroo {

class JsonWriter;

class Mosquito {
public:
    Mosquito();
    void reset();
    void update();
};

constexpr int kMosquitoesCapacity = 21;
extern Mosquito mosquitoes[kMosquitoesCapacity];

// The entries that take part, one object each, as the array "mosquitoes".
void writeMosquitoesJson(JsonWriter& json);

}  // namespace tangleroo
