// The headless run's account (--account FILE): every game that ended with its score, level and
// whether it played by the default options, the final state's hash, and for a replay whether
// it verified; --verify's last line on standard error says which.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/files.h"
#include "support/scenario.h"

namespace tangleroo {
namespace {

using ::testing::EndsWith;
using testing::fixture;
using ::testing::HasSubstr;
using testing::readFile;
using testing::runScenario;
using testing::runTangleroo;
using testing::ScenarioOptions;
using testing::writeFile;

TEST(RunAccount, TellsEveryGameAndTheEndAndTheReplayAgreesWithIt)
{
    // An invincible game, then the same option toggled back and a game by the default rules.
    const std::string toggleInvincible = "wait 1000\nclick 40 188\nwait 500\nclick 40 52\nwait 200\nclick 30 188\n";
    const std::string game = readFile(fixture("scores/short_game.script"));
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.args = {"--record", "run.demo", "--account", "account.json"};
    const auto recorded = runScenario(toggleInvincible + game + toggleInvincible + game, options);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const auto account = nlohmann::json::parse(recorded.file("account.json"));
    ASSERT_EQ(account["games"].size(), 2u) << account;
    EXPECT_EQ(account["games"][0]["defaultOptions"], false);
    EXPECT_EQ(account["games"][1]["defaultOptions"], true);
    EXPECT_GT(account["games"][1]["score"].get<int>(), 0);
    EXPECT_EQ(account["games"][1]["level"], 1);
    EXPECT_EQ(recorded.dump("over.json")["game"]["score"], account["games"][1]["score"]);
    EXPECT_FALSE(account.contains("replay"));

    const auto replayed = runTangleroo({"--headless", "--replay", "run.demo", "--verify", "--account", "replay.json"},
                                       recorded.directory());
    EXPECT_EQ(replayed.exitStatus, 0) << replayed.stderrText;
    EXPECT_THAT(replayed.stderrText, EndsWith("in the recorded state\n"));
    EXPECT_THAT(replayed.stderrText, HasSubstr("verified"));
    const auto replay = nlohmann::json::parse(readFile(recorded.directory() / "replay.json"));
    EXPECT_EQ(replay["games"], account["games"]);
    EXPECT_EQ(replay["finalStateHash"], account["finalStateHash"]);
    EXPECT_EQ(replay["endUs"], account["endUs"]);
    EXPECT_EQ(replay["replay"]["verified"], true);
    EXPECT_EQ(replay["replay"]["recordedEndUs"], account["endUs"]);

    // The same recording with its last byte (the trailer's hash) changed.
    std::string changed = recorded.file("run.demo");
    changed.back() = static_cast<char>(changed.back() ^ 1);
    writeFile(recorded.directory() / "changed.demo", changed);
    const auto refused = runTangleroo(
        {"--headless", "--replay", "changed.demo", "--verify", "--account", "changed.json"}, recorded.directory());
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.stderrText, EndsWith("differs from the recorded one\n"));
    const auto verdict = nlohmann::json::parse(readFile(recorded.directory() / "changed.json"))["replay"];
    EXPECT_EQ(verdict["verified"], false);
    EXPECT_THAT(verdict["difference"].get<std::string>(), HasSubstr("differs from the recorded one"));

    const auto unwritable =
        runTangleroo({"--headless", "--replay", "run.demo", "--account", "no/such/dir/a.json"}, recorded.directory());
    EXPECT_EQ(unwritable.exitStatus, 2);
    EXPECT_THAT(unwritable.stderrText, HasSubstr("cannot write the account"));
}

}  // namespace
}  // namespace tangleroo
