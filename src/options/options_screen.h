// The options screen: the difficulty, invincibility, sound effects, shooters per game and
// mushrooms per field, and the creature counts that the difficulty gives. Items are
// clicked; numbers are typed at the item's value. Only EXIT leaves.
#pragma once

#include <cstdint>

namespace tangleroo {

void runOptionsScreen();

// Clears the click regions and defines one per item label, EXIT included, in id order.
void defineOptionRegions();
// Derives the creature counts from the level, then prints every item's value.
void showCurrentSettings();
// Reads integers at the text cursor's cell until one lies in low..high, and returns it.
int16_t readNumberInRange(int16_t low, int16_t high);

}  // namespace tangleroo
