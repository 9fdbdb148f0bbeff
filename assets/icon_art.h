// The program's icon: a mushroom of the field with the millipede's head in front of it, the
// title's own figures in the title's colours, on a clear background. Drawn small, as the
// game's pixels are, and scaled to each size an icon theme asks for.
#pragma once

#include <cstdint>
#include <vector>

namespace title_art {

// `size` x `size` pixels of 8-bit RGBA, row by row.
std::vector<uint8_t> iconRgba(int size);

}  // namespace title_art
