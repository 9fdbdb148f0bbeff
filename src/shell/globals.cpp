// Every global object of the game, defined in one place so that they are constructed in
// this order before main runs: the two screen buffers, the mushroom field, then the
// creature tables, each element by its class's constructor in index order.
#include "creatures/creature_tables.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "world/world_state.h"

namespace tangleroo {

GameSettings settings;
WorldState world;

uint8_t* BackgroundBuffer = new uint8_t[kScreenBytes]();
uint8_t* PictureBuffer = new uint8_t[kScreenBytes]();

MushroomField mushroomField;

Spider spiders[kSpidersCapacity];
Bee bees[kBeesCapacity];
Mosquito mosquitoes[kMosquitoesCapacity];
Dragonfly dragonflies[kDragonfliesCapacity];
Earwig earwigs[kEarwigsCapacity];
Beetle beetles[kBeetlesCapacity];
Worm worms[kWormsCapacity];
MillipedeSegment millipedeSegments[kMillipedeSegmentsCapacity];

}  // namespace tangleroo
