// A colour as a PNG stores it: 8 bits a component.
#pragma once

#include <cstdint>

namespace tangleroo::tools {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace tangleroo::tools
