// Every option of the window and the page in one table, from which each of their readers is
// made: the settings file (tangleroo.conf), the window's command line, the page's address
// parameters, the help and the new settings file's header. A row gives the key, what it
// takes, its range, its help line, which readers take it and the field it lands in; the
// defaults are the fields' own, in a default Settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/common/settings.h"

namespace host {

// Which readers take an option, as bits.
enum OptionReader : unsigned {
    kSettingsFile = 1u << 0,
    kWindowCommandLine = 1u << 1,
    kPageParameters = 1u << 2,
};

// What an option takes, and where it lands. Each kind reaches its field through a function
// rather than a member pointer, so that a row may land in a nested field (the pad's) or in a
// host's own options derived from Settings.
namespace option_kind {

// yes or no in the file; on a command line or the page, the name alone says yes.
struct Switch {
    bool& (*field)(Settings&);
};

// A whole number in the row's range.
struct Whole {
    int& (*field)(Settings&);
};

// A finite number in the row's range.
struct Decimal {
    double& (*field)(Settings&);
};

// The first window. The file takes auto, a scale in the row's range or a size between the
// smallest and the largest scale's; a command line and the page take only the scale.
struct Window {
    int& (*scale)(Settings&);
    std::optional<WindowSize>& (*size)(Settings&);
};

// A file's name, not empty.
struct File {
    std::string& (*field)(Settings&);
};

// A web address, http:// or https://, of printable characters and at most 200 of them; in the
// file, an empty value says none.
struct Address {
    std::string& (*field)(Settings&);
};

// Exactly three printable ASCII characters, spaces counted, as the game's initials are three.
struct Initials {
    std::string& (*field)(Settings&);
};

// One of two named values: `no` leaves the field false, `yes` makes it true.
struct Either {
    std::string_view no;
    std::string_view yes;
    bool& (*field)(Settings&);
};

}  // namespace option_kind

using OptionKind = std::variant<option_kind::Switch, option_kind::Whole, option_kind::Decimal, option_kind::Window,
                                option_kind::File, option_kind::Address, option_kind::Initials, option_kind::Either>;

struct Option {
    // The settings file's key, or for an option that the file does not take its name.
    std::string_view key = {};
    std::string_view flag = {};      // the command line's and the page's name, when it is not the key
    std::string_view argument = {};  // what the help calls the value: N, F, FILE; a switch has none
    double least = 0;                // the range of a number or a scale
    double most = 0;
    std::string_view help = {};   // one line, for the help and the settings file's header
    unsigned readers = 0;         // OptionReader bits
    OptionKind kind = {};         // what it takes, and its field
    std::string_view needs = {};  // the option this one is taken only with, if any

    constexpr std::string_view name() const { return flag.empty() ? key : flag; }
    constexpr bool readBy(OptionReader reader) const { return (readers & reader) != 0; }
};

inline constexpr unsigned kEveryReader = kSettingsFile | kWindowCommandLine | kPageParameters;

inline constexpr Option kOptionTable[] = {
    {.key = "fullscreen",
     .help = "start in full screen (Alt+Enter switches)",
     .readers = kEveryReader,
     .kind = option_kind::Switch{[](Settings& s) -> bool& { return s.fullscreen; }}},
    {.key = "window",
     .flag = "scale",
     .argument = "N",
     .least = 2,
     .most = 16,
     .help = "the first window, N times 320 x 240",
     .readers = kEveryReader,
     .kind = option_kind::Window{[](Settings& s) -> int& { return s.scale; },
                                 [](Settings& s) -> std::optional<WindowSize>& { return s.size; }}},
    {.key = "sensitivity",
     .argument = "F",
     .least = 0.05,
     .most = 20,
     .help = "mickeys per pixel of pointer motion",
     .readers = kEveryReader,
     .kind = option_kind::Decimal{[](Settings& s) -> double& { return s.sensitivity; }}},
    {.key = "mute",
     .help = "no sound (Ctrl+F9 switches; Ctrl+F7 and Ctrl+F8 set the volume)",
     .readers = kEveryReader,
     .kind = option_kind::Switch{[](Settings& s) -> bool& { return s.mute; }}},
    {.key = "volume",
     .least = 0,
     .most = 100,
     .help = "percent of the loudest sound (Ctrl+F7 and Ctrl+F8 set it)",
     .readers = kSettingsFile,
     .kind = option_kind::Whole{[](Settings& s) -> int& { return s.volumePercent; }}},
    {.key = "pad-sensitivity",
     .argument = "F",
     .least = 0.1,
     .most = 10,
     .help = "a game pad's speed at every tilt",
     .readers = kEveryReader,
     .kind = option_kind::Decimal{[](Settings& s) -> double& { return s.pad.sensitivity; }}},
    {.key = "pad-dead-zone",
     .argument = "F",
     .least = 0,
     // A dead zone of the whole travel would leave the stick nothing to do.
     .most = 0.9,
     .help = "the share of the stick's travel from its centre that moves nothing",
     .readers = kEveryReader,
     .kind = option_kind::Decimal{[](Settings& s) -> double& { return s.pad.deadZone; }}},
    {.key = "pad-invert-y",
     .help = "stick and d-pad up move the shooter down",
     .readers = kEveryReader,
     .kind = option_kind::Switch{[](Settings& s) -> bool& { return s.pad.invertY; }}},
    {.key = "scores-server",
     .argument = "URL",
     .help = "the online high-score table that games with the default options go to (none: no network)",
     .readers = kEveryReader,
     .kind = option_kind::Address{[](Settings& s) -> std::string& { return s.scoresServer; }}},
    {.key = "scores-name",
     .argument = "ABC",
     .help = "the three characters the online table shows for you",
     .readers = kEveryReader,
     .kind = option_kind::Initials{[](Settings& s) -> std::string& { return s.scoresName; }}},
    {.key = "touch-sensitivity",
     .argument = "F",
     .least = 0.1,
     .most = 10,
     .help = "mickeys per pixel of a finger's motion in a game",
     .readers = kPageParameters,
     .kind = option_kind::Decimal{[](Settings& s) -> double& { return s.touch.sensitivity; }}},
    {.key = "touch-fire",
     .argument = "hold|always",
     .help = "in a game a second finger fires (hold), or the steering finger too (always)",
     .readers = kPageParameters,
     .kind = option_kind::Either{"hold", "always", [](Settings& s) -> bool& { return s.touch.fireWhileSteering; }}},
    {.key = "pause-when-inactive",
     .help = "the game stops while the window is not the active one; a click goes on",
     .readers = kSettingsFile,
     .kind = option_kind::Switch{[](Settings& s) -> bool& { return s.pauseWhenInactive; }}},
};

// The row of `key`; naming a key the table has not stops the build.
consteval const Option& optionOf(std::string_view key)
{
    for (const Option& option : kOptionTable) {
        if (option.key == key) return option;
    }
    throw "no such option";
}

// The window's size at a scale of 1, and its bounds from the scale's range.
constexpr int kWindowUnitWidth = 320;
constexpr int kWindowUnitHeight = 240;
constexpr int kSmallestWindowWidth = kWindowUnitWidth * static_cast<int>(optionOf("window").least);
constexpr int kSmallestWindowHeight = kWindowUnitHeight * static_cast<int>(optionOf("window").least);
constexpr int kLargestWindowWidth = kWindowUnitWidth * static_cast<int>(optionOf("window").most);
constexpr int kLargestWindowHeight = kWindowUnitHeight * static_cast<int>(optionOf("window").most);
constexpr int kLoudestVolume = static_cast<int>(optionOf("volume").most);

// What the option takes as `reader` reads it, for a message: "a number from LEAST to MOST".
std::string optionTakes(const Option& option, OptionReader reader);

// Sets the option's field from `text` as `reader` spells the value (a switch is read only from
// the file); false, with nothing changed, when the text is none of its values.
bool readOptionValue(const Option& option, OptionReader reader, const std::string& text, Settings& settings);

// The option's value in `settings` as the settings file writes it.
std::string optionValueText(const Option& option, const Settings& settings);

// A number as the settings file and the messages write it: the shortest of six digits.
std::string numberText(double value);

}  // namespace host
