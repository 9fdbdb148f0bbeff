// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

using tangleroo::testing::runScenario;
using tangleroo::testing::ScenarioOptions;

TEST(Launcher, RunsTheGameHeadless)
{
    const auto run = runScenario("wait 10\n");
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText, "");
}

TEST(Launcher, CommandLineErrorsGiveStatusTwoAndTheUsage)
{
    const char* const cases[][2] = {
        {"--epoch", "tangleroo: --epoch needs a whole number of seconds"},
        {"--max-ms", "tangleroo: --max-ms needs a whole number of milliseconds"},
        {"--frobnicate", "tangleroo: unknown option '--frobnicate'"},
        {"second-script.txt", "tangleroo: more than one script given"},
    };
    for (const auto& c : cases) {
        ScenarioOptions options;
        // Each case is a single argument with nothing after it, so --epoch and --max-ms fail for
        // lack of a number, and the bare file name counts as a second script beside the scenario's
        // own.
        options.args = {c[0]};
        const auto run = runScenario("wait 10\n", options);
        EXPECT_EQ(run.exitStatus, 2) << c[0];
        // Searching backwards from position 0 can match only at the very start, so the message
        // must open the error text, not merely occur in it.
        EXPECT_EQ(run.stderrText.rfind(c[1], 0), 0u) << run.stderrText;
        EXPECT_NE(run.stderrText.find("usage: tangleroo --headless SCRIPT"), std::string::npos);
    }
}

TEST(Launcher, ABadScriptLineIsNamedAndNothingRuns)
{
    const auto run = runScenario("wait 10\nscreenshot a.png\nflap 3\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find("script.txt:3: unknown command 'flap'"), std::string::npos) << run.stderrText;
    EXPECT_FALSE(run.exists("a.png"));
}

}  // namespace
