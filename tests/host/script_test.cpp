// The script's rules that depend on the lines before a line (a replay comes before any wait
// or input, and no input follows it) hold however many lines come before; a long script is
// read line by line, each in its own time (bench/script_bench.cpp measures it).
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <string>

namespace host::headless {
namespace {

constexpr int kLines = 100000;

std::string repeated(const std::string& line, int times)
{
    std::string text;
    text.reserve(line.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

TEST(Script, TheReplayRulesHoldAfterAnyNumberOfLines)
{
    const struct {
        const char* what;
        std::string text;
        int errorLine;  // 0: the script is taken
        const char* message;
    } cases[] = {
        {"dumps, then the replay", repeated("dump a.json\n", kLines) + "replay game.demo\nwait 10\n", 0, ""},
        {"keys alone", repeated("key a\n", kLines), 0, ""},
        {"a wait among the dumps", repeated("dump a.json\n", kLines) + "wait 1\nreplay game.demo\n", kLines + 2,
         "replay must come before any wait or input"},
        {"keys, then the replay", repeated("key a\n", kLines) + "replay game.demo\n", kLines + 1,
         "replay must come before any wait or input"},
        {"a key long after the replay", "replay game.demo\n" + repeated("wait 1\n", kLines) + "key a\n", kLines + 2,
         "key after replay: the recording gives the input"},
        {"a second replay", "replay game.demo\n" + repeated("screenshot a.png\n", kLines) + "replay other.demo\n",
         kLines + 2, "a script replays one recording"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseScript(c.text);
        if (c.errorLine == 0) {
            ASSERT_TRUE(parsed.script) << c.what << ": " << parsed.error.message;
            EXPECT_GE(parsed.script->commands.size(), static_cast<size_t>(kLines)) << c.what;
            continue;
        }
        EXPECT_FALSE(parsed.script) << c.what;
        EXPECT_EQ(parsed.error.line, c.errorLine) << c.what;
        EXPECT_EQ(parsed.error.message, c.message) << c.what;
    }
    const ParsedScript replaying = parseScript(repeated("dump a.json\n", 3) + "replay game.demo\n");
    ASSERT_TRUE(replaying.script);
    EXPECT_EQ(replaying.script->replayPath, "game.demo");
    EXPECT_EQ(parseScript("wait 1\n").script->replayPath, "");
}

// A line of typing takes its own length in memory, however long, not a command a key.
TEST(Script, ALongLineOfTypingIsOneCommand)
{
    const std::string text(1000000, 'a');
    const ParsedScript parsed = parseScript("type " + text + "\nkey b\n");
    ASSERT_TRUE(parsed.script) << parsed.error.message;
    ASSERT_EQ(parsed.script->commands.size(), 2u);
    EXPECT_EQ(parsed.script->commands[0].kind, Command::Kind::Type);
    EXPECT_EQ(parsed.script->commands[0].path, text);
}

}  // namespace
}  // namespace host::headless
