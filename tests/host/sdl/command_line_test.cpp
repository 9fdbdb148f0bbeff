// The window's command line, and every row of the option table read alike by each of its
// readers: the settings file, the command line and the page.
#include "host/sdl/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "host/common/option_table.h"
#include "host/common/posix/settings_file.h"
#include "host/web/page_options.h"
#include "support/files.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"

namespace {

using host::Option;
using host::sdl::parseCommandLine;

// Each option is set to something other than its default, so one that was accepted but not stored
// would show up. The defaults come from a parse of no arguments at all.
TEST(WindowCommandLine, TakesTheWindowsOptions)
{
    const auto none = parseCommandLine({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->fullscreen);
    EXPECT_EQ(none.options->scale, 0);
    EXPECT_EQ(none.options->sensitivity, 1.0);
    EXPECT_FALSE(none.options->mute);

    // A switch stands directly before an option with a value, both here and in the pad's line
    // below. A parser that let --mute take a value would swallow "--scale" and then stumble over
    // "4".
    const auto all = parseCommandLine({"--mute", "--scale", "4", "--sensitivity", "0.5", "--fullscreen"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_TRUE(all.options->fullscreen);
    EXPECT_EQ(all.options->scale, 4);
    EXPECT_EQ(all.options->sensitivity, 0.5);
    EXPECT_TRUE(all.options->mute);

    EXPECT_EQ(none.options->pad.sensitivity, 1.0);
    EXPECT_EQ(none.options->pad.deadZone, 0.2);
    EXPECT_FALSE(none.options->pad.invertY);
    // Zero is the bottom of the dead zone's range and differs from the default 0.2, so it must
    // count as a value given and not as an option left out.
    const auto pad = parseCommandLine({"--pad-sensitivity", "2.5", "--pad-invert-y", "--pad-dead-zone", "0"});
    ASSERT_TRUE(pad.options) << pad.error;
    EXPECT_EQ(pad.options->pad.sensitivity, 2.5);
    EXPECT_EQ(pad.options->pad.deadZone, 0.0);
    EXPECT_TRUE(pad.options->pad.invertY);
}

TEST(WindowCommandLine, OverridesTheSettingsAndTakesTheRunsOwnOptions)
{
    // `base` stands for what the settings file gave, and the arguments are laid over it. Giving a
    // scale has to clear the size, or the two would both claim the window. The volume, which has
    // no option on this command line, passes through untouched.
    host::Settings base;
    base.size = host::WindowSize{1000, 750};
    base.volumePercent = 30;
    const auto scaled = parseCommandLine({"--scale", "3"}, base);
    ASSERT_TRUE(scaled.options) << scaled.error;
    EXPECT_EQ(scaled.options->scale, 3);
    EXPECT_FALSE(scaled.options->size) << "a scale given wins over the file's size";
    EXPECT_EQ(scaled.options->volumePercent, 30);

    // The speed comes before the --replay it depends on, so that dependency can be judged only
    // once the whole line has been read.
    const auto run = parseCommandLine({"--replay-speed", "8", "--replay", "a.rec", "--record", "b.rec"});
    ASSERT_TRUE(run.options) << run.error;
    EXPECT_EQ(run.options->replayPath, "a.rec");
    EXPECT_EQ(run.options->recordPath, "b.rec");
    EXPECT_EQ(run.options->replaySpeed, 8.0);
    EXPECT_EQ(parseCommandLine({}).options->replaySpeed, 1.0);
}

TEST(WindowCommandLine, NamesWhatIsWrong)
{
    // A missing value and a bad one get the same message. "3x" makes sure that text left over
    // after a number is refused, and "nan" that the range check does not rest on comparisons that
    // are false for it. With both a lone --replay-speed and a bad --scale, the bad value is the
    // one named. "1000x750" is a form that only the settings file takes.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--scale"}, "--scale needs a whole number from 2 to 16"},
        {{"--scale", "3x"}, "--scale needs a whole number from 2 to 16"},
        {{"--scale", "1000x750"}, "--scale needs a whole number from 2 to 16"},
        {{"--sensitivity", "fast"}, "--sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "nan"}, "--sensitivity needs a number from 0.05 to 20"},
        {{"--pad-sensitivity", "inf"}, "--pad-sensitivity needs a number from 0.1 to 10"},
        {{"--pad-dead-zone"}, "--pad-dead-zone needs a number from 0 to 0.9"},
        {{"--record"}, "--record needs a file name"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--replay", "a.rec", "--replay-speed", "0.2"}, "--replay-speed needs a number from 0.25 to 8"},
        {{"--replay-speed", "2"}, "--replay-speed needs --replay"},
        {{"--replay-speed", "2", "--scale", "1"}, "--scale needs a whole number from 2 to 16"},
        {{"--window"}, "unknown option '--window'"},
        {{"--volume", "50"}, "unknown option '--volume'"},
        {{"-f"}, "unknown option '-f'"},
        {{"game.dat"}, "unexpected argument 'game.dat'"},
    };
    // Every case needs at least one argument, because args[0] labels a failure.
    for (const auto& [args, error] : cases) {
        const auto result = parseCommandLine(args);
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_EQ(result.error, error);
    }
}

// Fifteen digits keep a value just outside a range from rounding back into it. The stream's usual
// six would write 20.00000002 as 20, which is the end of the range itself.
std::string exact(double value)
{
    std::ostringstream text;
    text << std::setprecision(15) << value;
    return text.str();
}

// A row's values at its range's ends, and just past them, as one reader writes them.
struct Ends {
    // Besides being accepted, these must come back unchanged from optionValueText, so they are
    // written just as it writes them.
    std::vector<std::string> taken;
    std::vector<std::string> refused;
};

// The kinds with texts of their own return early, then the decimals; whatever is left is tried as
// a whole number. `file` adds the window sizes that can be written in the settings file but not as
// an argument.
Ends endsOf(const Option& option, bool file)
{
    // The step grows with the top of the range so that it stays within fifteen digits, and is at
    // least 1e-9. A top of 20 gives 20.00000002, and a top of 0.9 gives 0.900000001.
    const double nudge = 1e-9 * std::max(1.0, option.most);
    const std::string least = host::numberText(option.least);
    const std::string most = host::numberText(option.most);
    if (std::holds_alternative<host::option_kind::Switch>(option.kind)) return {{"yes", "no"}, {"maybe"}};
    if (std::holds_alternative<host::option_kind::Address>(option.kind)) {
        // Each refused address fails in its own way: another scheme, nothing after the slashes, a
        // path with no host, no scheme, and a space in the host.
        return {{"http://127.0.0.1:8080", "https://scores.example.org/table"},
                {"ftp://example.org", "http://", "http:///path", "example.org", "http://a b"}};
    }
    if (std::holds_alternative<host::option_kind::Initials>(option.kind)) return {{"ABC", "a'<"}, {"AB", "ABCD"}};
    // The empty text and a word with one letter too many show that a choice has to match whole,
    // not by its beginning.
    if (const auto* either = std::get_if<host::option_kind::Either>(&option.kind)) {
        return {{std::string(either->no), std::string(either->yes)}, {"", std::string(either->yes) + "s"}};
    }
    if (std::holds_alternative<host::option_kind::Decimal>(option.kind)) {
        return {{least, most}, {exact(option.least - nudge), exact(option.most + nudge), "nan"}};
    }
    // One step past either end, and a half between two whole numbers. For a range of 2 to 16 these
    // are 1, 17 and 2.5.
    Ends ends{{least, most}, {exact(option.least - 1), exact(option.most + 1), exact(option.least + 0.5)}};
    // The refused sizes keep a width that is allowed and move only the height by one, so the
    // refusal can come from nothing but the height.
    if (file && std::holds_alternative<host::option_kind::Window>(option.kind)) {
        const std::string smallest = std::to_string(host::kSmallestWindowWidth) + "x";
        const std::string largest = std::to_string(host::kLargestWindowWidth) + "x";
        ends.taken.insert(ends.taken.end(), {"auto", smallest + std::to_string(host::kSmallestWindowHeight),
                                             largest + std::to_string(host::kLargestWindowHeight)});
        ends.refused.insert(ends.refused.end(), {smallest + std::to_string(host::kSmallestWindowHeight - 1),
                                                 largest + std::to_string(host::kLargestWindowHeight + 1)});
    }
    return ends;
}

// The value `args` leave in the row's field, or what is wrong.
template <typename Parse>
std::string argumentsGive(const Option& option, Parse parse, const std::vector<std::string>& args)
{
    // The value and the error share one string, so a caller compares either with a single
    // EXPECT_EQ, and an unexpected error prints its own text. Any parser will do whose result has
    // `options` and `error`.
    const auto result = parse(args);
    return result.options ? host::optionValueText(option, *result.options) : result.error;
}

TEST(OptionTable, EveryRowIsTakenAtItsRangesEndsAndRefusedPastThemByEachOfItsReaders)
{
    // Both parsers get the arguments alone, so each value is laid over the defaults.
    const auto window = [](const std::vector<std::string>& args) { return parseCommandLine(args); };
    const auto page = [](const std::vector<std::string>& args) { return host::web::parseCommandLine(args); };
    for (const Option& option : host::kOptionTable) {
        SCOPED_TRACE(std::string(option.key));
        const std::string name(option.name());
        const host::Settings defaults;

        // A row the settings file does not take is a key it warns of.
        const Ends fileEnds =
            option.readBy(host::kSettingsFile) ? endsOf(option, true) : Ends{{}, endsOf(option, true).taken};
        for (const std::string& value : fileEnds.taken) {
            // The value is written into an empty file's text and parsed back, so this covers the
            // writing of a setting as well as its reading.
            const auto parsed = host::parseSettings(host::withSetting({}, option.key, value), "tangleroo.conf");
            EXPECT_TRUE(parsed.warnings.empty()) << value;
            EXPECT_EQ(host::optionValueText(option, parsed.settings), value);
        }
        for (const std::string& value : fileEnds.refused) {
            // A refused line must cost exactly one warning and leave every setting at its default,
            // not only the row's own.
            const auto parsed = host::parseSettings(host::withSetting({}, option.key, value), "tangleroo.conf");
            EXPECT_EQ(parsed.warnings.size(), 1u) << value;
            EXPECT_EQ(parsed.settings, defaults) << value;
        }

        // As an argument a switch stands alone and means "yes", so it has no values to try: its
        // Ends stay empty and the two value loops below do nothing. An empty `switchedOn` marks a
        // row that does take a value.
        const std::string switchedOn = std::holds_alternative<host::option_kind::Switch>(option.kind) ? "yes" : "";
        const Ends argumentEnds = switchedOn.empty() ? endsOf(option, false) : Ends{};
        // The names are spelled as each reader's messages spell them. The arguments are written
        // with "--" for both.
        const std::pair<bool, std::string> readers[] = {
            {option.readBy(host::kWindowCommandLine), "--" + name},
            {option.readBy(host::kPageParameters), name},
        };
        for (const auto& [taken, spelled] : readers) {
            // The two lambdas have different types and cannot sit in the array, so the dashes of
            // the spelling choose between them.
            const bool onWindow = spelled.starts_with("--");
            const auto give = [&](const std::vector<std::string>& args) {
                return onWindow ? argumentsGive(option, window, args) : argumentsGive(option, page, args);
            };
            // A reader that does not take the row must call it unknown by name. Its values are
            // then of no interest.
            if (!taken) {
                EXPECT_EQ(give({"--" + name}),
                          onWindow ? "unknown option '--" + name + "'" : "unknown parameter '" + name + "'");
                continue;
            }
            if (!switchedOn.empty()) {
                EXPECT_EQ(give({"--" + name}), switchedOn);
            }
            for (const std::string& value : argumentEnds.taken) {
                EXPECT_EQ(give({"--" + name, value}), value);
            }
            // Both readers are held to the same wording of the range, the window command line's;
            // only the name in front differs.
            const std::string needs = spelled + " needs " + host::optionTakes(option, host::kWindowCommandLine);
            for (const std::string& value : argumentEnds.refused) {
                EXPECT_EQ(give({"--" + name, value}), needs) << value;
            }
        }
    }
}

TEST(OptionTable, TheHelpAndANewSettingsFileNameEveryOption)
{
    const tangleroo::testing::ScratchDirectory root("tangleroo-options");
    const auto help = tangleroo::testing::runTangleroo({"--help"}, root.path());
    EXPECT_EQ(help.exitStatus, 0);
    for (const Option& option : host::sdl::commandLineOptions()) {
        // The line's start and the space sought after it make the match whole. Without that space
        // a switch would also be found in a longer option that begins with its name. For the
        // synopsis substr(3) drops the newline and the two spaces, so "\n  --mute" is looked for
        // as "[--mute".
        std::string usage = "\n  --" + std::string(option.name());
        if (!option.argument.empty()) usage += " " + std::string(option.argument);
        EXPECT_NE(help.stdoutText.find(usage + " "), std::string::npos) << usage << "\n" << help.stdoutText;
        EXPECT_NE(host::sdl::kSynopsis.find("[" + usage.substr(3)), std::string::npos) << usage;
    }

    const auto path = root / "tangleroo.conf";
    std::ostringstream log;
    // One change to a file that does not exist yet writes a new one, which must name the other
    // options too, on lines that start with "# ".
    host::SettingsFile(path, log).change("mute", "yes");
    const std::string file = tangleroo::testing::readFile(path);
    const host::Settings defaults;
    for (const Option& option : host::kOptionTable) {
        if (!option.readBy(host::kSettingsFile)) continue;
        const std::string key(option.key);
        const std::string shown =
            key + " = " +
            (std::holds_alternative<host::option_kind::Switch>(option.kind) ? "yes or no" : std::string());
        const std::string value = host::optionValueText(option, defaults);
        // A default that is empty text is shown as "none".
        const std::string byDefault = "(default " + (value.empty() ? "none" : value) + "): ";
        for (const auto& [text, prefix] : {std::pair{help.stdoutText, "\n  "}, std::pair{file, "\n# "}}) {
            const auto line = text.find(prefix + shown);
            ASSERT_NE(line, std::string::npos) << key << "\n" << text;
            // The match begins with a newline, so the end of the line is sought from one character
            // later; otherwise the same newline would be found and the line would be empty. The
            // ASSERT above keeps npos away from substr.
            EXPECT_NE(text.substr(line, text.find('\n', line + 1) - line).find(byDefault), std::string::npos) << key;
        }
    }
    EXPECT_EQ(host::parseSettings(file, "tangleroo.conf").settings.mute, true);
}

}  // namespace
