// The mosquito: while the player area holds a mushroom every waiting mosquito enters above
// the screen and flies diagonally down across the field, bouncing off the side edges,
// until it leaves at the bottom. Shooting it pulls the whole field up a row.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int kMosquitoSize = 8;
// Flying left, and its mirror image flying right. The outer rows and columns are
// transparent, so a diagonal step of one pixel leaves no trail.
extern const uint8_t* const MosquitoImages[2];

class Mosquito {
public:
    Mosquito();
    void reset();
    void update();

    int16_t x = 0;  // left edge, 0..312
    int16_t y = 0;  // top edge, -192..200
    uint8_t active = 0;
    uint8_t movingRight = 0;

private:
    void enter();
    bool fly();
    void draw();
    bool testShot();
    void testShooter();
};

constexpr int kMosquitoesCapacity = 21;
extern Mosquito mosquitoes[kMosquitoesCapacity];

}  // namespace tangleroo
