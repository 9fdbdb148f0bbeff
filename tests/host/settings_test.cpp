// The settings file: what each line gives, what a bad line warns of, and how a change is
// written back without losing the player's own lines.
#include "host/common/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/posix/settings_file.h"
#include "support/scratch_directory.h"

namespace {

using host::parseSettings;
using host::Settings;
using host::WindowSize;

// Builds an expected value from the defaults, with only the fields that `change` touches set
// differently. The comparison covers whole `Settings`, so a case also fails when a line disturbs a
// setting it does not name.
Settings with(const std::function<void(Settings&)>& change)
{
    Settings settings;
    change(settings);
    return settings;
}

// Each text is parsed on its own, without a file. A later line for a key wins over an earlier one,
// even when it is bad: after `window = 5`, `window = huge` gives the default, not 5.
TEST(SettingsText, EachLineGivesItsSettingOrAWarningAndTheDefault)
{
    struct Case {
        const char* text;
        Settings expected;
        // A part of the one warning expected, so a case can check just the line number, the quoted
        // value or the default.
        const char* warning;  // empty: none
    };
    // `window` sets either a scale or a size, and `auto` clears what an earlier line chose. A
    // comment after the value and a carriage return at the line's end are not part of the value.
    const Case cases[] = {
        {"", Settings{}, ""},
        {"# only a comment\n\n   \n", Settings{}, ""},
        {"window = 4\n", with([](Settings& s) { s.scale = 4; }), ""},
        {"window=1000x750  # the last size\n", with([](Settings& s) {
             s.size = WindowSize{1000, 750};
         }),
         ""},
        {"window = 4\nwindow = auto\n", Settings{}, ""},
        {"fullscreen = yes\nmute = on\n", with([](Settings& s) { s.fullscreen = s.mute = true; }), ""},
        {"sensitivity = 2.5\nvolume = 30\r\n", with([](Settings& s) {
             s.sensitivity = 2.5;
             s.volumePercent = 30;
         }),
         ""},
        {"window = 1\n", Settings{}, "tangleroo.conf, line 1: window takes auto, a scale from 2 to 16, or a size"},
        {"window = 600x400\n", Settings{}, "not \"600x400\"; using the default, auto"},
        {"window = 5\nwindow = huge\n", Settings{}, "line 2: window takes"},
        {"volume = 30\nvolume = loud\n", Settings{},
         "line 2: volume takes a whole number from 0 to 100, not \"loud\"; "
         "using the default, 100"},
        {"volume = 101\n", Settings{}, "using the default, 100"},
        {"sensitivity = nan\n", Settings{}, "using the default, 1"},
        {"mute = maybe\n", Settings{}, "mute takes yes or no, not \"maybe\"; using the default, no"},
        {"fullscreen\n", Settings{}, "line 1: \"fullscreen\" is not a \"key = value\" line; ignored"},
        {"scale = 3\n", Settings{}, "line 1: unknown setting \"scale\"; ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const host::SettingsParse parsed = parseSettings(c.text, "tangleroo.conf");
        EXPECT_EQ(parsed.settings, c.expected);
        if (std::string(c.warning).empty()) {
            // The message is evaluated only when the check fails, so `front()` is not called on an
            // empty list.
            EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
        } else {
            // Must stop the test on failure: the next line reads the first warning, which has to
            // exist.
            ASSERT_EQ(parsed.warnings.size(), 1u);
            EXPECT_NE(parsed.warnings.front().find(c.warning), std::string::npos) << parsed.warnings.front();
        }
    }
}

TEST(SettingsText, AChangeReplacesItsKeysLinesAndKeepsEveryOtherLine)
{
    const std::string text = "# mine\nvolume = 20 # quiet\nwindow = 3\nvolume = 40\nodd line";
    // The new line takes the place of the first `volume` line, whose trailing comment goes with
    // it. The second one is dropped: left in, its 40 would win over the 70 at the next read. The
    // unfinished last line gains its newline.
    EXPECT_EQ(host::withSetting(text, "volume", "70"), "# mine\nvolume = 70\nwindow = 3\nodd line\n");
    // A key not yet in the text is appended, after a newline that keeps it from running on from
    // `odd line`.
    EXPECT_EQ(host::withSetting(text, "mute", "yes"), text + "\nmute = yes\n");
    EXPECT_EQ(host::withSetting("", "fullscreen", "no"), "fullscreen = no\n");
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsAndAChangeWritesItWhole)
{
    const auto root = tangleroo::testing::makeTemporaryDirectory("tangleroo-settings");
    const auto path = root / "config" / "tangleroo" / "tangleroo.conf";
    std::ostringstream log;
    {
        host::SettingsFile file(path, log);
        EXPECT_EQ(file.settings(), Settings{});
        // Reading alone creates nothing; the first change makes the file and the directories above
        // it.
        EXPECT_FALSE(std::filesystem::exists(path));
        file.change("volume", "60");
        // A second change through the same object must keep the first one's line, as the volume
        // read back below shows.
        file.change("window", "800x600");
    }
    // A fresh object, so the values checked come from the disk and not from the first object's
    // memory.
    host::SettingsFile again(path, log);
    EXPECT_EQ(again.settings().volumePercent, 60);
    EXPECT_EQ(again.settings().size, (WindowSize{800, 600}));
    EXPECT_EQ(log.str(), "");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.front(), '#') << "a new file explains itself";
    std::filesystem::remove_all(root);
}

TEST(SettingsFile, BadLinesAreWarnedOfAndKeptWhenAnotherKeyChanges)
{
    const auto root = tangleroo::testing::makeTemporaryDirectory("tangleroo-settings");
    const auto path = root / "tangleroo.conf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // settings are read.
    std::ofstream(path) << "# my settings\nvolume = loud\nwindow = 5\n";
    std::ostringstream log;
    host::SettingsFile file(path, log);
    EXPECT_EQ(file.settings().scale, 5);
    EXPECT_EQ(file.settings().volumePercent, 100);
    EXPECT_NE(log.str().find("tangleroo: " + path.string() + ", line 2: volume takes"), std::string::npos) << log.str();
    file.change("mute", "yes");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The bad line stays as typed, not rewritten to the default used in its place; the new key
    // goes at the end.
    EXPECT_EQ(text.str(), "# my settings\nvolume = loud\nwindow = 5\nmute = yes\n");
    std::filesystem::remove_all(root);
}

TEST(SettingsFile, OnlyARegularFileIsReadAndAtOnce)
{
    // A FIFO with no writer would hold an ordinary open forever, before the window opens.
    const auto root = tangleroo::testing::makeTemporaryDirectory("tangleroo-settings");
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"directory", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"too big", [](const std::filesystem::path& path) { std::ofstream(path) << std::string(65 * 1024, '#'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = root / c.name / "tangleroo.conf";
        std::filesystem::create_directories(path.parent_path());
        c.make(path);
        struct stat before {};
        // `stat` does not open the file, so it cannot block on the FIFO as an open for reading
        // would.
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::ostringstream log;
        host::SettingsFile file(path, log);
        EXPECT_EQ(file.settings(), Settings{});
        EXPECT_EQ(log.str(), "tangleroo: cannot read the settings in " + path.string() + "; using the defaults\n");
        // Not the program's to overwrite.
        file.change("volume", "60");
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // A new inode would mean the file was replaced by another under its name; a new size, that
        // it was written in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    std::filesystem::remove_all(root);
}

TEST(SettingsFile, WarningsShowControlBytesEscapedAndStopAfterAFew)
{
    const auto root = tangleroo::testing::makeTemporaryDirectory("tangleroo-settings");
    const auto path = root / "tangleroo.conf";
    // The literal is split after `\x9b` because a hex escape takes every hex digit that follows,
    // and would swallow the `2`. The bytes c2 9b are valid UTF-8 for a control character, so they
    // must be escaped, unlike the letter c3 a9.
    std::string text =
        "volume = \x1b[31mred\x07\n"
        "\xc2\x9b"
        "2J = 1\n"
        "caf\xc3\xa9\\ = 2\n";
    for (int i = 0; i < 10000; ++i) text += "x\n";
    std::ofstream(path) << text;
    std::ostringstream log;
    host::SettingsFile file(path, log);
    std::vector<std::string> lines;
    std::istringstream shown(log.str());
    for (std::string line; std::getline(shown, line);) lines.push_back(line);
    // Five warnings and a closing count: 3 + 10000 bad lines less the 5 shown leaves 9998.
    ASSERT_EQ(lines.size(), 6u) << log.str();
    const std::string where = "tangleroo: " + path.string() + ", line ";
    EXPECT_EQ(
        lines[0],
        where + "1: volume takes a whole number from 0 to 100, not \"\\x1b[31mred\\x07\"; using the default, 100");
    EXPECT_EQ(lines[1], where + "2: unknown setting \"\\xc2\\x9b2J\"; ignored");
    // UTF-8 text stands; a backslash is doubled, so that an escape cannot be forged.
    EXPECT_EQ(lines[2], where + "3: unknown setting \"caf\xc3\xa9\\\\\"; ignored");
    EXPECT_EQ(lines[3], where + "4: \"x\" is not a \"key = value\" line; ignored");
    EXPECT_EQ(lines[5], "tangleroo: 9998 more bad lines in " + path.string() + " not shown");
    // Without the cast, the bytes of the UTF-8 letter would be negative where `char` is signed,
    // and fail the comparison.
    for (const char c : log.str()) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    std::filesystem::remove_all(root);
}

}  // namespace
