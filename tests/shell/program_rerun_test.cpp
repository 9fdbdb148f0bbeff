// The game's main run twice in one process, as a host that restarts the game does it: the
// first run leaves its globals behind (its screen buffers freed on the way out), and the
// second must still start from the state at load and show exactly what the first showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "pc/machine.h"
#include "shell/program.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace tangleroo::testing {
namespace {

constexpr int64_t kEpoch = 946728000;
constexpr uint64_t kEscapeAtUs = 3000000;

// What one run of the game's main leaves to see: its status, its PC time, its text screen.
struct RunResult {
    int status = 0;
    uint64_t endUs = 0;
    std::vector<uint8_t> textCells;
    std::vector<unsigned> speaker;
};

RunResult runGameMainOnce()
{
    TestHost host(kEpoch);
    host.at(kEscapeAtUs, [](pc::Machine& m) { m.pressKey({27, 0}); });
    pc::Machine machine(host);
    RunResult result;
    result.status = machine.run(gameMain);
    result.endUs = machine.nowUs();
    for (int row = 0; row < pc::Video::kTextRows; ++row) {
        for (int column = 0; column < pc::Video::kMaxTextColumns; ++column) {
            result.textCells.push_back(machine.video().cell(column, row).character);
            result.textCells.push_back(machine.video().cell(column, row).attribute);
        }
    }
    for (const TestHost::SpeakerChange& change : host.speaker()) {
        result.speaker.push_back(change.state.on ? change.state.requestedHz : 0);
    }
    return result;
}

TEST(ProgramRerun, TheSecondRunOfTheGamesMainShowsWhatTheFirstShowed)
{
    testing::CurrentScratchDirectory scratch;
    std::filesystem::copy_file(TANGLEROO_TITLE_PICTURE, scratch.path() / "tangl102.pic");

    const RunResult first = runGameMainOnce();
    ASSERT_EQ(first.status, 0);
    ASSERT_GT(first.endUs, kEscapeAtUs) << "the menu ended before the key came";
    const RunResult second = runGameMainOnce();

    EXPECT_EQ(second.status, first.status);
    EXPECT_EQ(second.endUs, first.endUs);
    EXPECT_EQ(second.textCells, first.textCells);
    EXPECT_EQ(second.speaker, first.speaker);
}

}  // namespace
}  // namespace tangleroo::testing
