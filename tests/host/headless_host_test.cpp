/*
 * Runs small programs on the headless host under a written script and checks the exit status, the
 * PC time at the end, the output files and the errors. A script command takes effect at the sum of
 * the waits before it. Many of the programs loop without end, so the host has to stop them: when
 * the script runs out, at quit or at a time limit, with status 0. A bad script line or an output
 * that cannot be written gives status 2. PC time is simulated, which is why times can be compared
 * to the microsecond.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "host/headless_run.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace {

using tangleroo::testing::HeadlessDirectory;

// Waits for keys forever, echoing each through DOS output.
int echoKeys()
{
    // Has no way out of its own: the run ends when the host stops it inside getch().
    for (;;) pc::printf("%c", pc::getch());
}

// Polls the keyboard and the mouse forever without any other service, like a menu.
int polls = 0;

int pollForever()
{
    for (;;) {
        ++polls;
        // Function 0x03 asks the driver for position and buttons. Neither this nor kbhit() waits,
        // so the host has to recognise the polling as idle time by itself.
        pc::MouseRegs regs{0x03};
        pc::int33(regs);
        pc::kbhit();
    }
}

TEST(HeadlessHost, RunsTheScriptAtExactPcTimes)
{
    HeadlessDirectory dir;
    uint64_t keyAtUs = 0;
    // The first getch() returns at 250 ms with the scripted key. The program then waits in
    // echoKeys() until the script is used up at 250 + 100 = 350 ms.
    const auto run = dir.run("wait 250\nkey a\nwait 100\ndump d.json\n", [&] {
        pc::getch();
        keyAtUs = pc::Machine::current().nowUs();
        return echoKeys();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(keyAtUs, 250000u);
    EXPECT_EQ(run.endUs, 350000u);
    EXPECT_EQ(nlohmann::json::parse(dir.read("d.json"))["ms"], 350);
}

TEST(HeadlessHost, IdlePollingJumpsToTheNextEventAndEndsWhenTheScriptRunsOut)
{
    HeadlessDirectory dir;
    // The counter is global and other tests run the same program, so it starts from zero here.
    polls = 0;
    const auto run = dir.run("wait 3600000\ndump d.json\nwait 3600000\n", pollForever);
    EXPECT_EQ(run.status, 0);
    // Twice 3600000 ms in microseconds, a value that does not fit in 32 bits.
    EXPECT_EQ(run.endUs, 7200000000u);
    // Two hours of PC time in a menu cost next to nothing: the host jumps over the waits
    // rather than letting the program poll its way through them.
    EXPECT_LT(polls, 100000) << polls << " polls";
    EXPECT_EQ(nlohmann::json::parse(dir.read("d.json"))["ms"], 3600000);
}

TEST(HeadlessHost, TheProgramsOwnExitStatusStands)
{
    HeadlessDirectory dir;
    const auto run = dir.run("wait 1000\n", []() -> int {
        pc::delay(10);
        // exitProgram() does not return, so the lambda needs its return type spelled out. The
        // status is 1 at 10 ms, long before the script's end would have given 0.
        pc::exitProgram(1);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.endUs, 10000u);
    EXPECT_EQ(dir.run("wait 1000\n", [] { return 3; }).status, 3);
}

TEST(HeadlessHost, QuitAndMaxMsEndTheProgramAsClosingTheWindow)
{
    HeadlessDirectory dir;
    auto run = dir.run("wait 100\nquit\nwait 5000\n", pollForever);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.endUs, 100000u);
    // This program asks for no input at all, so the limit must also stop one that is merely busy.
    // 1234 ms comes before the script's 5000.
    run = dir.run("wait 5000\n",
                  []() -> int {
                      for (;;) pc::spin(1);
                  },
                  {"--max-ms", "1234"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.endUs, 1234000u);
}

TEST(HeadlessHost, BadScriptLinesStopTheRunBeforeItStarts)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 10\nwiat 10\n", "script.txt:2: unknown command 'wiat'"},
        {"wait ten\n", "script.txt:1: wait needs one whole number of milliseconds"},
        {"wait -5\n", "script.txt:1: wait needs one whole number of milliseconds"},
        {"# a comment\n\nmove 10\n", "script.txt:3: move needs two whole numbers"},
        {"click 1 2 3\n", "script.txt:1: click needs two whole numbers"},
        {"press both\n", "script.txt:1: press needs a button: left, right or middle"},
        {"key f13\n", "script.txt:1: unknown key 'f13'"},
        {"key ab\n", "script.txt:1: unknown key 'ab'"},
        // A '#' after the blank is a comment, so the key is missing; `key hash` sends one.
        {"key #\n", "script.txt:1: key needs one key"},
        {"type\n", "script.txt:1: type needs some text"},
        {"screenshot\n", "script.txt:1: screenshot needs one file name"},
        {"dump a b\n", "script.txt:1: dump needs one file name"},
        {"quit now\n", "script.txt:1: quit takes no arguments"},
    };
    for (const Case& c : cases) {
        HeadlessDirectory dir;
        const auto run = dir.run(c.script, [] { return 0; });
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_FALSE(run.programStarted) << c.script;
        // The whole text is compared, so a single message is expected and nothing after it.
        EXPECT_EQ(run.errors, std::string(c.message) + "\n") << c.script;
    }
}

TEST(HeadlessHost, CommentsBlankLinesAndWindowsLineEnds)
{
    HeadlessDirectory dir;
    // A '#' starts a comment at the start of a line or after a blank; inside a word, as in a#b, it
    // is typed. The carriage returns must not become part of a command or a key.
    const auto run = dir.run("# setup\r\n\r\n   wait 5 # five\r\ntype a#b # the rest\r\nwait 5\r\n", [] {
        int keys = 0;
        while (keys < 3) {
            const int c = pc::getch();
            EXPECT_EQ(c, "a#b"[keys]);
            ++keys;
        }
        // A status of 7 shows that the program got its three keys and returned; a run ended by the
        // script would give 0.
        return 7;
    });
    EXPECT_EQ(run.status, 7);
}

TEST(HeadlessHost, TypeQueuesMoreKeysThanTheBiosBufferHolds)
{
    HeadlessDirectory dir;
    std::string typed;
    // A read of the keyboard costs 250 us of PC time: 44 of them take 11 ms.
    const auto run = dir.run("type The quick brown fox jumps over the lazy dog\nkey enter\nwait 20\n", [&] {
        // The text has 43 characters, and with Enter that makes 44 keys, where a BIOS buffer holds
        // 15. The wait of 20 ms covers the 11 ms of reading, as the end of the script would end
        // the run.
        for (;;) {
            const int c = pc::getch();
            if (c == 13) return 0;
            typed += static_cast<char>(c);
        }
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(typed, "The quick brown fox jumps over the lazy dog");
}

TEST(HeadlessHost, KeysByNameAndExtendedKeys)
{
    HeadlessDirectory dir;
    std::vector<int> codes;
    dir.run(
        "key esc\nkey enter\nkey backspace\nkey tab\nkey space\nkey up\nkey f1\nkey f10\nkey f12\nkey del\n"
        "key hash # a named '#'\nwait 5\n",
        [&]() -> int {
            for (;;) codes.push_back(pc::getch());
        });
    // Keys without a character arrive as two reads, a 0 and then the scan code: up is 0, 72 and
    // F12 is 0, 134. The 16 reads take at most 4 ms at 250 us each, within the script's 5.
    const std::vector<int> expected = {27, 13, 8, 9, 32, 0, 72, 0, 59, 0, 68, 0, 134, 0, 83, '#'};
    EXPECT_EQ(codes, expected);
}

TEST(HeadlessHost, MouseCommandsReachTheDriver)
{
    HeadlessDirectory dir;
    std::vector<std::pair<uint64_t, pc::MouseRegs>> seen;
    dir.run("wait 100\nmove 100 50\nwait 1\nnudge 7 -4\nwait 1\npress right\nwait 1\nmove 5000 -20\nwait 1\n",
            [&]() -> int {
                pc::setVideoMode(pc::kModeGraphics);
                // The reset lasts a timer tick, about 55 ms, so the script holds its first move
                // back until 100 ms.
                pc::MouseRegs reset{0x00};
                pc::int33(reset);
                for (;;) {
                    pc::MouseRegs regs{0x03};
                    pc::int33(regs);
                    seen.emplace_back(pc::Machine::current().nowUs(), regs);
                    // Sampling once a millisecond matches the waits between the commands, so each
                    // command's effect can be told from the next.
                    pc::delay(1);
                }
            });
    // What the program saw first at or after each PC time, and last before it.
    const auto at = [&](uint64_t ms) {
        for (const auto& [time, regs] : seen) {
            if (time >= ms * 1000) return regs;
        }
        // A zeroed result stands for "no such sample".
        return pc::MouseRegs{};
    };
    const auto before = [&](uint64_t ms) {
        pc::MouseRegs last{};
        for (const auto& [time, regs] : seen) {
            if (time < ms * 1000) last = regs;
        }
        return last;
    };
    EXPECT_EQ(before(100).cx, 320);
    // The driver counts 640 units across a picture of 320 pixels, so pixel 100 reads as 200, while
    // rows read as they are. The middle, 160, was 320 above.
    EXPECT_EQ(at(100).cx, 200);
    EXPECT_EQ(at(100).dx, 50);
    EXPECT_EQ(at(101).cx, 206);  // 7 mickeys at 8 per 8 pixels: 7 units, reported even
    EXPECT_EQ(at(101).dx, 48);   // -4 mickeys at 16 per 8 pixels: -2
    EXPECT_EQ(at(102).bx, 2);
    // Positions off the screen are held at its edge: 5000 becomes column 319, read as 638, and -20
    // becomes row 0.
    EXPECT_EQ(at(103).cx, 638);
    EXPECT_EQ(at(103).dx, 0);
}

TEST(HeadlessHost, ScreenshotsDumpsAndSoundLogsAreTheSameBytesEveryRun)
{
    const std::string script =
        "wait 50\nscreenshot a.png\ndump a.json\nkey x\nwait 700\nscreenshot b.png\ndump b.json\n";
    const auto program = [] {
        pc::setVideoMode(pc::kModeGraphics);
        pc::vgaMemory()[320 * 10 + 10] = 44;
        pc::gotoxy(3, 2);
        pc::printf("Lvl:%i", 7);
        pc::getch();
        pc::sound(440);
        pc::delay(300);
        pc::sound(1000);
        pc::delay(200);
        pc::nosound();
        pc::setVideoMode(pc::kModeText40);
        pc::textcolor(14 + 128);
        pc::cprintf("blink");
        for (;;) pc::kbhit();
        return 0;
    };
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
        // A new directory for each round, so that no file left by the first can stand in for one
        // the second failed to write.
        HeadlessDirectory dir;
        const auto run =
            dir.run(script, program, {"--sound-log", "sound.log"}, [] { return std::string("{\"frames\":3}"); });
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> files;
        for (const char* name : {"a.png", "a.json", "b.png", "b.json", "sound.log"}) files.push_back(dir.read(name));
        if (round == 0) {
            first = files;
            // The key comes at 50 ms and starts the sound. Beyond the delays of 300 and 200 ms
            // each entry is one microsecond later, the time the calls themselves take: 50.001,
            // 350.002, 550.003.
            EXPECT_EQ(files[4], "50.001 440\n350.002 1000\n550.003 0\n");
            const auto dump = nlohmann::json::parse(files[3]);
            EXPECT_EQ(dump["game"]["frames"], 3);
            EXPECT_EQ(dump["videoMode"], 1);
            EXPECT_EQ(dump["text"][0].get<std::string>().substr(0, 5), "blink");
            // The first dump was taken in graphics mode, where the printed "Lvl:7" is pixels and
            // the list of text rows is empty.
            EXPECT_EQ(nlohmann::json::parse(files[1])["text"].size(), 0u);
        } else {
            EXPECT_EQ(files, first);
        }
    }
}

TEST(HeadlessHost, OutputThatCannotBeWrittenEndsTheRunWithStatusTwo)
{
    HeadlessDirectory dir;
    auto run = dir.run("wait 10\nscreenshot no/such/dir/a.png\nwait 10\n", pollForever);
    EXPECT_EQ(run.status, 2);
    // The run stops at the command that failed, at 10 ms, and does not go on to the second wait.
    EXPECT_EQ(run.endUs, 10000u);
    EXPECT_NE(run.errors.find("script.txt:2: cannot write the screenshot 'no/such/dir/a.png'"), std::string::npos);
    run = dir.run("dump no/such/dir/a.json\n", pollForever);
    EXPECT_EQ(run.status, 2);
    run = dir.run("wait 10\n", pollForever, {"--sound-log", "no/such/dir/sound.log"});
    EXPECT_EQ(run.status, 2);
    // The sound log is opened before the program starts, so a bad path stops the run earlier than
    // a bad screenshot does.
    EXPECT_FALSE(run.programStarted);
    EXPECT_NE(run.errors.find("cannot write the sound log 'no/such/dir/sound.log'"), std::string::npos);
}

TEST(HeadlessHost, EpochAndNoMouseOptionsReachThePc)
{
    HeadlessDirectory dir;
    const auto calendar = [] {
        pc::delay(2000);
        const pc::Date date = pc::systemDate();
        // The epoch given is midnight on 29 February 2024 in UTC, so two seconds later the sum is
        // 2 + 29. The day of the month shows that the date follows the epoch as well. Without the
        // option the clock starts at 946728000, on the 1st of January 2000.
        return static_cast<int>(pc::calendarSeconds() - 1709164800) + date.day;
    };
    EXPECT_EQ(dir.run("wait 5000\n", calendar, {"--epoch", "1709164800"}).status, 2 + 29);
    EXPECT_EQ(dir.run("wait 5000\n", calendar).status, 946728002 - 1709164800 + 1);
    const auto reset = [] {
        pc::MouseRegs regs{0x00};
        pc::int33(regs);
        // After a reset the driver answers 0xFFFF in ax, and 0 means that no mouse is there.
        return static_cast<int>(regs.ax);
    };
    EXPECT_EQ(dir.run("wait 10\n", reset, {"--no-mouse"}).status, 0);
    EXPECT_EQ(dir.run("wait 100\n", reset).status, 0xFFFF);  // the reset lasts a tick
}

TEST(HeadlessHost, AGameStateThatIsNotAnObjectIsReported)
{
    HeadlessDirectory dir;
    // The text is cut short and would be an array even if it were complete. The dump puts the
    // state under its "game" key, so it has to be an object.
    const auto run = dir.run("dump d.json\n", pollForever, {}, [] { return std::string("[1, 2"); });
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("the game's state is not one JSON object"), std::string::npos);
}

}  // namespace
