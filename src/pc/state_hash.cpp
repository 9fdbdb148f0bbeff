/*
 * Folds the screen and the game's state byte by byte into one running 64-bit value. The order and
 * number of bytes shape the result, so changing either makes hashes stored earlier stop matching.
 */
#include "pc/state_hash.h"

#include "pc/machine.h"

namespace pc {

namespace {

class Fnv1a {
public:
    void add(uint8_t byte)
    {
        hash_ ^= byte;
        hash_ *= kPrime;
    }
    void add(const uint8_t* bytes, size_t size)
    {
        for (size_t i = 0; i < size; ++i) add(bytes[i]);
    }
    uint64_t value() const { return hash_; }

private:
    static constexpr uint64_t kPrime = 0x100000001b3;
    uint64_t hash_ = 0xcbf29ce484222325;
};

}  // namespace

uint64_t stateHash(const Machine& machine, std::string_view gameState)
{
    const Video& video = machine.video();
    Fnv1a hash;
    hash.add(video.mode());
    hash.add(video.vga(), 64000);
    for (const Rgb6& colour : video.dac()) {
        hash.add(colour.r);
        hash.add(colour.g);
        hash.add(colour.b);
    }
    for (int row = 0; row < Video::kTextRows; ++row) {
        // All 80 columns go in whatever the mode, so in a 40-column mode the cells right of the
        // shown grid count too.
        for (int column = 0; column < Video::kMaxTextColumns; ++column) {
            hash.add(video.cell(column, row).character);
            hash.add(video.cell(column, row).attribute);
        }
    }
    for (const char c : gameState) hash.add(static_cast<uint8_t>(c));
    return hash.value();
}

}  // namespace pc
