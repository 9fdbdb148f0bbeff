/*
 * Writes the player's help straight from the option table, so that a changed row, range or default
 * shows in it without further work. The command line's help covers the rows it is handed, the
 * settings file's the whole of kOptionTable, and each passes over the rows its reader does not
 * take. Both put the option's own help text beside the values it accepts.
 */
#include "host/common/option_help.h"

#include <algorithm>

namespace host {

namespace {

// Where the help's text column starts, after "  --pad-sensitivity F".
constexpr size_t kHelpTextColumn = 23;

std::string range(const Option& option) { return numberText(option.least) + " to " + numberText(option.most); }

// True for the kinds whose `least` and `most` bound a number: Whole, Decimal and Window. The
// others are listed by name, so a new kind counts as ranged until it is added here.
bool ranged(const Option& option)
{
    return !std::holds_alternative<option_kind::Switch>(option.kind) &&
           !std::holds_alternative<option_kind::File>(option.kind) &&
           !std::holds_alternative<option_kind::Address>(option.kind) &&
           !std::holds_alternative<option_kind::Initials>(option.kind) &&
           !std::holds_alternative<option_kind::Either>(option.kind);
}

// The values a key of the settings file takes, for the player to read.
std::string fileValues(const Option& option)
{
    if (std::holds_alternative<option_kind::Switch>(option.kind)) return "yes or no";
    if (const auto* either = std::get_if<option_kind::Either>(&option.kind)) {
        return std::string(either->no) + " or " + std::string(either->yes);
    }
    if (std::holds_alternative<option_kind::Window>(option.kind)) {
        return "auto (fitted to the desktop), N from " + range(option) + ", or WIDTHxHEIGHT from " +
               std::to_string(kSmallestWindowWidth) + "x" + std::to_string(kSmallestWindowHeight) + " to " +
               std::to_string(kLargestWindowWidth) + "x" + std::to_string(kLargestWindowHeight);
    }
    if (std::holds_alternative<option_kind::Address>(option.kind)) return "an http:// or https:// URL, or nothing";
    if (std::holds_alternative<option_kind::Initials>(option.kind)) return "three printable characters";
    return range(option);
}

}  // namespace

std::string commandLineHelp(std::span<const Option> options)
{
    std::string text;
    for (const Option& option : options) {
        if (!option.readBy(kWindowCommandLine)) continue;
        std::string usage = "  --" + std::string(option.name());
        if (!option.argument.empty()) usage += " " + std::string(option.argument);
        // Pads with blanks up to the text column, and by at least one: "  --mute" has 8 characters
        // and gets 15 blanks, while a usage of 23 or more gets a single blank and its text starts
        // further right.
        usage.resize(std::max(usage.size() + 1, kHelpTextColumn), ' ');
        text += usage + std::string(option.help);
        if (ranged(option)) text += " (" + range(option) + ")";
        text += "\n";
    }
    return text;
}

std::string settingsFileHelp(std::string_view prefix)
{
    // A fresh Settings holds the defaults, so they are written down nowhere else for the help.
    const Settings defaults;
    std::string text;
    for (const Option& option : kOptionTable) {
        if (!option.readBy(kSettingsFile)) continue;
        // An empty default would leave a gap after the word "default", so it is shown as "none".
        const std::string byDefault = optionValueText(option, defaults);
        text += std::string(prefix) + std::string(option.key) + " = " + fileValues(option) + " (default " +
                (byDefault.empty() ? "none" : byDefault) + "): " + std::string(option.help) + "\n";
    }
    return text;
}

}  // namespace host
