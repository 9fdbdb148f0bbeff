#include "display/palette.h"

#include <algorithm>

#include "pc/dos.h"

namespace tangleroo {

Palette currentPalette{};

namespace {

constexpr uint8_t kFull = 63;
constexpr int kRampLength = 16;
constexpr int kRotatedEntries = 224;
constexpr int kRotationStep = 32;
// Index 255 is the player area's colour under both palettes.
constexpr PaletteEntry kPlayerAreaColour = {16, 11, 11};

// How one component of a 16-entry ramp runs with the ramp's step value a.
enum class Component : uint8_t { Zero, Full, Rising, Falling };

struct Ramp {
    Component red;
    Component green;
    Component blue;
};

constexpr uint8_t componentValue(Component component, uint8_t a)
{
    switch (component) {
    case Component::Zero: return 0;
    case Component::Full: return kFull;
    case Component::Rising: return a;
    case Component::Falling: return static_cast<uint8_t>(kFull - a);
    }
    return 0;
}

using C = Component;

constexpr std::array<Ramp, 16> kTitleRamps = {{
    {C::Rising, C::Zero, C::Zero},      // black to red
    {C::Full, C::Rising, C::Rising},    // red to white
    {C::Zero, C::Rising, C::Zero},      // black to green
    {C::Rising, C::Full, C::Rising},    // green to white
    {C::Zero, C::Zero, C::Rising},      // black to blue
    {C::Rising, C::Rising, C::Full},    // blue to white
    {C::Full, C::Falling, C::Zero},     // yellow to red
    {C::Full, C::Zero, C::Rising},      // red to magenta
    {C::Falling, C::Full, C::Zero},     // yellow to green
    {C::Zero, C::Full, C::Rising},      // green to cyan
    {C::Zero, C::Falling, C::Full},     // cyan to blue
    {C::Rising, C::Zero, C::Full},      // blue to magenta
    {C::Rising, C::Rising, C::Rising},  // black to white
    {C::Full, C::Full, C::Falling},     // white to yellow
    {C::Rising, C::Zero, C::Rising},    // black to magenta
    {C::Falling, C::Rising, C::Full},   // magenta to cyan
}};

// Each hue from black up to itself, then from itself up to white.
constexpr std::array<Ramp, 12> kGameRamps = {{
    {C::Rising, C::Zero, C::Zero},    // black to red
    {C::Full, C::Rising, C::Rising},  // red to white
    {C::Zero, C::Rising, C::Zero},    // black to green
    {C::Rising, C::Full, C::Rising},  // green to white
    {C::Zero, C::Zero, C::Rising},    // black to blue
    {C::Rising, C::Rising, C::Full},  // blue to white
    {C::Rising, C::Rising, C::Zero},  // black to yellow
    {C::Full, C::Full, C::Rising},    // yellow to white
    {C::Zero, C::Rising, C::Rising},  // black to cyan
    {C::Rising, C::Full, C::Full},    // cyan to white
    {C::Rising, C::Zero, C::Rising},  // black to magenta
    {C::Full, C::Rising, C::Full},    // magenta to white
}};

template <std::size_t N>
void buildRamps(const std::array<Ramp, N>& ramps)
{
    for (std::size_t r = 0; r < N; ++r) {
        for (int k = 0; k < kRampLength; ++k) {
            const uint8_t a = kRamp16[k];
            const Ramp& ramp = ramps[r];
            currentPalette[r * kRampLength + k] = {componentValue(ramp.red, a), componentValue(ramp.green, a),
                                                   componentValue(ramp.blue, a)};
        }
    }
}

}  // namespace

void clearPalette() { currentPalette.fill({0, 0, 0}); }

void buildTitlePalette()
{
    buildRamps(kTitleRamps);
    currentPalette[255] = kPlayerAreaColour;
}

void buildGamePalette()
{
    buildRamps(kGameRamps);
    constexpr int greyStart = static_cast<int>(kGameRamps.size()) * kRampLength;
    for (int k = 0; k < static_cast<int>(kGreyRamp32.size()); ++k) {
        const uint8_t g = kGreyRamp32[k];
        currentPalette[greyStart + k] = {g, g, g};
    }
    for (int i = kRotatedEntries; i < 255; ++i) currentPalette[i] = {0, 0, 0};
    currentPalette[255] = kPlayerAreaColour;
}

void loadPalette()
{
    pc::setDacBlock(0, static_cast<int>(currentPalette.size()),
                    reinterpret_cast<const uint8_t*>(currentPalette.data()));
}

void advanceLevelPalette()
{
    std::rotate(currentPalette.begin(), currentPalette.begin() + kRotationStep,
                currentPalette.begin() + kRotatedEntries);
    loadPalette();
}

}  // namespace tangleroo
