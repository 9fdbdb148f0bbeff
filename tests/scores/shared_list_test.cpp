// Two programs on one high-score list: headless runs started at the same moment in one
// directory, each playing the same short game and saving a row of its own, must both find
// their rows in the list when both have ended.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scores/high_score_layout.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"

namespace tangleroo {
namespace {

namespace fs = std::filesystem;
using testing::Process;
using testing::readFile;
using testing::writeFile;

std::vector<std::string> namesIn(const std::string& file)
{
    HighScoreBytes bytes{};
    std::memcpy(bytes.data(), file.data(), std::min(file.size(), bytes.size()));
    const HighScoreTable table = decodeHighScores(bytes);
    std::vector<std::string> names;
    for (const auto& name : table.names) names.emplace_back(name);
    return names;
}

TEST(SharedList, TwoProgramsSavingAtOnceKeepBothRows)
{
    const std::string game = readFile(testing::fixture("scores/short_game.script"));
    const std::vector<std::string> players = {"ABC", "XYZ"};
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        testing::ScratchDirectory root{"tangleroo-shared-list"};
        const fs::path run = root / "run";
        fs::create_directory(run);
        fs::copy_file(TANGLEROO_TITLE_PICTURE, run / "tangl102.pic");
        std::vector<std::unique_ptr<Process>> programs;
        // Started together on a list that is not there yet: both make it, both save.
        for (const std::string& player : players) {
            const fs::path script = root / (player + ".script");
            writeFile(script, game + "type " + player + "\nkey enter\nkey enter\nwait 200\n");
            programs.push_back(std::make_unique<Process>(testing::ProcessSetup{
                .args = {TANGLEROO_EXECUTABLE, "--headless", script.string()}, .directory = run, .environment = {}}));
        }
        for (const auto& program : programs) {
            EXPECT_EQ(program->wait(), 0) << program->errors();
            EXPECT_EQ(program->errors(), "");
        }
        const std::vector<std::string> names = namesIn(readFile(run / "tangl.dat"));
        for (const std::string& player : players) {
            EXPECT_NE(std::find(names.begin(), names.end(), player), names.end()) << player << " lost";
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(run / "tangl.new")));
    }
}

}  // namespace
}  // namespace tangleroo
