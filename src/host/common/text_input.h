// Typed text as the PC's keyboard can deliver it: each character becomes its code page 437
// code, and those the code page lacks are dropped, as a PC keyboard could not type them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The code page 437 codes of a piece of UTF-8 text.
std::vector<uint8_t> codePage437Codes(std::string_view utf8);

}  // namespace host
