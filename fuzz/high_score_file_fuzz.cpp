// The high-score list as the loader takes it from any file, a new score placed in it, and
// the list drawn as the list screen draws it. The input is the new score
// (4 bytes, little-endian) followed by the file's bytes, of which the loader reads the first
// 380 and keeps zeros where a short file ends.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/host_port.h"
#include "pc/machine.h"
#include "scores/high_score_layout.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "world/world_state.h"

namespace {

// A PC on which time passes as the program uses it and nothing else happens.
class QuietHost final : public pc::Host {
public:
    int64_t calendarEpochSeconds() const override { return 946728000; }
    uint64_t sync(pc::Machine&, uint64_t nowUs) override { return nowUs + 1000000; }
    uint64_t idle(pc::Machine&, uint64_t, uint64_t deadlineUs) override { return deadlineUs; }
    void speakerChanged(uint64_t, const pc::SpeakerState&) override {}
};

// Every row over the one before, as the list screen draws them; the text mode is set once
// by the first run, since each row writes all of its own cells.
void drawList()
{
    static const bool modeSet = (pc::setVideoMode(pc::kModeText40), true);
    (void)modeSet;
    tangleroo::drawHighScoreHeader();
    for (int16_t row = 0; row < tangleroo::kHighScoreRows; ++row) tangleroo::drawHighScoreRow(row);
}

void checkTexts()
{
    for (int row = 0; row < tangleroo::kHighScoreRows; ++row) {
        if (std::memchr(tangleroo::highScores.names[row], 0, sizeof tangleroo::highScores.names[row]) == nullptr ||
            std::memchr(tangleroo::highScores.dates[row], 0, sizeof tangleroo::highScores.dates[row]) == nullptr) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietHost host;
    static pc::Machine machine(host);
    uint32_t score = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) score |= static_cast<uint32_t>(data[i]) << (8 * i);
    tangleroo::HighScoreBytes bytes{};
    if (size > 4) std::memcpy(bytes.data(), data + 4, std::min(size - 4, bytes.size()));
    machine.run([&] {
        tangleroo::highScores = tangleroo::decodeHighScores(bytes);
        checkTexts();
        // Drawn once, after the placing: every loaded row that stays is drawn with the new one.
        tangleroo::world.score = score;
        const int16_t place = tangleroo::findHighScorePlace();
        if (place < 0 || place > tangleroo::kHighScoreRows) std::abort();
        checkTexts();
        drawList();
        return 0;
    });
    return 0;
}
