// The spider: waits a fixed delay, enters at the left or right edge and zig-zags through
// the lower field in runs of up to 16 one-pixel steps, eating the player area's mushrooms
// it crosses, until it leaves through the opposite edge or is shot.
#pragma once

#include <cstdint>

namespace tangleroo {

// The direction of a run; Up and Down are 1 and 2 so that random(2) + 1 picks one.
enum SpiderHeading : uint8_t {
    kSpiderUp = 1,
    kSpiderDown = 2,
    kSpiderUpLeft = 3,
    kSpiderDownLeft = 4,
    kSpiderUpRight = 5,
    kSpiderDownRight = 6,
};

constexpr int kSpiderWidth = 16;
constexpr int kSpiderHeight = 8;
constexpr int kSpiderImageCount = 3;
// Three leg positions around one body; every corner pixel is transparent, which the
// trail erasing relies on.
extern const uint8_t* const SpiderImages[kSpiderImageCount];

class Spider {
public:
    Spider();
    void reset();
    void update();

    int16_t x = 0;  // left edge, -16..320
    int16_t y = 0;  // top edge, 112..192
    int16_t image = 0;
    int16_t imageTimer = 0;  // drawn frames since the last image change, 1..8
    const uint8_t* sprite = nullptr;
    uint8_t diagonalSteps = 0;
    uint8_t verticalSteps = 0;
    uint8_t active = 0;
    uint8_t movingLeft = 0;  // 1: entered at the right edge
    uint8_t heading = 0;
    uint8_t running = 0;
    uint32_t appearTimer = 0;  // frames until it enters, counted while inactive

private:
    void enter();
    void moveAndDraw();
    void chooseRun();
    bool runEnds() const;
    void animate();
    void restoreTrail();
    void leaveAtFarEdge();
    void testShot();
    void eatMushrooms();
    void testShooter();
};

constexpr int kSpidersCapacity = 20;
extern Spider spiders[kSpidersCapacity];

}  // namespace tangleroo
