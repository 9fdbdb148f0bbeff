#include "field/mushroom_images.h"

#include <initializer_list>

namespace tangleroo {

namespace {

constexpr uint8_t kPlayerAreaIndex = 255;

// A cap leaning to the right over a short stem: the red ramp outlined with 29, the stem in
// 89..94.
// clang-format off
constexpr CellImage kWholeMushroomImage = {
    0x00, 0x00, 0x1d, 0x1d, 0x1d, 0x1d, 0x00, 0x00,
    0x00, 0x1d, 0x0d, 0x0d, 0x0d, 0x0d, 0x1d, 0x00,
    0x00, 0x00, 0x1d, 0x0c, 0x0c, 0x0c, 0x0c, 0x1d,
    0x00, 0x00, 0x5e, 0x1d, 0x0b, 0x0b, 0x0b, 0x1d,
    0x00, 0x00, 0x5d, 0x5e, 0x1d, 0x0a, 0x0a, 0x1d,
    0x00, 0x00, 0x5c, 0x5d, 0x5e, 0x1d, 0x09, 0x1d,
    0x00, 0x5a, 0x5b, 0x5c, 0x00, 0x00, 0x1d, 0x00,
    0x00, 0x59, 0x5a, 0x5b, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

// An upright dome that the shot cannot chip: the cap in 153..157 with its rim and crown in
// 186..190, the stem and its wider foot in 39..44.
// clang-format off
constexpr CellImage kHardMushroomImage = {
    0x00, 0x00, 0x00, 0xbc, 0xbc, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xba, 0x9b, 0x9b, 0xba, 0x00, 0x00,
    0x00, 0xba, 0x9a, 0x9c, 0x9c, 0x9a, 0xba, 0x00,
    0xba, 0x99, 0x9b, 0x9d, 0x9d, 0x9b, 0x99, 0xba,
    0xbb, 0xbd, 0xbe, 0xbd, 0xbd, 0xbe, 0xbd, 0xbb,
    0x00, 0x00, 0x00, 0x2b, 0x2c, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x2a, 0x2b, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x27, 0x28, 0x29, 0x2a, 0x00, 0x00,
};
// clang-format on

// A damaged mushroom is the whole one eaten away from the bottom: it keeps `wholeRows`
// rows, and of the row below them only the columns set in `keptColumns` (bit c: column c).
constexpr CellImage eatenFromBelow(int wholeRows, uint8_t keptColumns)
{
    CellImage image{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool kept = row < wholeRows || (row == wholeRows && (keptColumns >> column & 1) != 0);
            if (kept) image[row * 8 + column] = kWholeMushroomImage[row * 8 + column];
        }
    }
    return image;
}

constexpr uint8_t columns(std::initializer_list<int> list)
{
    uint8_t mask = 0;
    for (int column : list) mask = static_cast<uint8_t>(mask | 1 << column);
    return mask;
}

constexpr CellImage onPlayerArea(const CellImage& image)
{
    CellImage result = image;
    for (uint8_t& pixel : result) {
        if (pixel == 0) pixel = kPlayerAreaIndex;
    }
    return result;
}

constexpr std::array<CellImage, 6> kOpenFieldImages = {
    CellImage{},
    eatenFromBelow(3, columns({2, 4})),                 // one hit left: the top of the cap
    eatenFromBelow(5, columns({3, 6})),                 // two hits left
    eatenFromBelow(6, columns({0, 1, 3, 4, 5, 6, 7})),  // three hits left
    kWholeMushroomImage,
    kHardMushroomImage,
};

constexpr std::array<CellImage, 6> kPlayerAreaImages = {
    onPlayerArea(kOpenFieldImages[0]), onPlayerArea(kOpenFieldImages[1]), onPlayerArea(kOpenFieldImages[2]),
    onPlayerArea(kOpenFieldImages[3]), onPlayerArea(kOpenFieldImages[4]), onPlayerArea(kOpenFieldImages[5]),
};

}  // namespace

const CellImage& openFieldImage(uint8_t kind) { return kOpenFieldImages[kind]; }

const CellImage& playerAreaImage(uint8_t kind) { return kPlayerAreaImages[kind]; }

}  // namespace tangleroo
