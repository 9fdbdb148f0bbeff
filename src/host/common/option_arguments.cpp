/*
 * Turns a list of arguments into settings by looking up each name in the option table, and writes
 * the usage text from the same rows. Reading takes two passes: the first stores values as it meets
 * them, the second checks that an option which needs another came with it. The first error ends
 * the reading and is returned as text, and what was stored before it stays in the settings.
 */
#include "host/common/option_arguments.h"

#include <algorithm>

namespace host {

namespace {

bool onCommandLine(OptionReader reader) { return reader == kWindowCommandLine; }

std::string spelled(const Option& option, OptionReader reader)
{
    return (onCommandLine(reader) ? "--" : "") + std::string(option.name());
}

// Null also for a row that exists but that `reader` does not take, so another reader's option is
// reported as unknown.
const Option* named(std::span<const Option> options, OptionReader reader, std::string_view name)
{
    const auto found = std::find_if(options.begin(), options.end(), [&](const Option& option) {
        return option.readBy(reader) && option.name() == name;
    });
    return found == options.end() ? nullptr : &*found;
}

std::string unknown(const std::string& arg, OptionReader reader)
{
    if (onCommandLine(reader)) {
        if (arg.starts_with("-")) return "unknown option '" + arg + "'";
        return "unexpected argument '" + arg + "'";
    }
    // The page's parameters arrive with "--" in front, which its player never wrote, so the
    // message drops it.
    if (arg.starts_with("--")) return "unknown parameter '" + arg.substr(2) + "'";
    return "unexpected parameter '" + arg + "'";
}

}  // namespace

std::string readArguments(const std::vector<std::string>& args, std::span<const Option> options, OptionReader reader,
                          Settings& settings)
{
    std::vector<const Option*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument without "--" is an error here, since an option's value has already been
        // stepped over; so a value after a switch is refused.
        const Option* option =
            arg.starts_with("--") ? named(options, reader, std::string_view(arg).substr(2)) : nullptr;
        if (option == nullptr) return unknown(arg, reader);
        given.push_back(option);
        if (const auto* flag = std::get_if<option_kind::Switch>(&option->kind)) {
            flag->field(settings) = true;
            continue;
        }
        // The test for the last argument must come first, or args[++i] would read past the end.
        // The step also uses up the value, so one that begins with "--" is not taken for an
        // option.
        if (i + 1 == args.size() || !readOptionValue(*option, reader, args[++i], settings)) {
            return spelled(*option, reader) + " needs " + optionTakes(*option, reader);
        }
    }
    // Checked only once all arguments are read, so the needed option may stand before or after the
    // one that needs it.
    for (const Option* option : given) {
        if (option->needs.empty()) continue;
        const Option* needed = named(options, reader, option->needs);
        if (std::find(given.begin(), given.end(), needed) == given.end()) {
            return spelled(*option, reader) + " needs " + spelled(*needed, reader);
        }
    }
    return {};
}

std::string argumentSynopsis(std::span<const Option> options, OptionReader reader)
{
    const auto usage = [reader](const Option& option) {
        std::string text = spelled(option, reader);
        if (!std::holds_alternative<option_kind::Switch>(option.kind)) {
            text += (onCommandLine(reader) ? " " : "=") + std::string(option.argument);
        }
        return text;
    };
    std::string text;
    for (const Option& option : options) {
        if (!option.readBy(reader) || !option.needs.empty()) continue;
        if (!onCommandLine(reader)) {
            text += (text.empty() ? "" : "&") + usage(option);
            continue;
        }
        // An option taken only with another is shown inside the other's brackets.
        std::string item = usage(option);
        // An option --a with argument N and a follower switch --b give "[--a N [--b]]".
        for (const Option& follower : options) {
            if (follower.readBy(reader) && follower.needs == option.name()) item += " [" + usage(follower) + "]";
        }
        text += (text.empty() ? "[" : " [") + item + "]";
    }
    return text;
}

}  // namespace host
