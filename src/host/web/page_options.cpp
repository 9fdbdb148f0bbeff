/*
 * Gathers the shared option rows that the page reads, adds the page's own replay row, and parses
 * the arguments against that list. The usage line is made from the same list, so it names what the
 * parser accepts.
 */
#include "host/web/page_options.h"

#include <span>

#include "host/common/option_arguments.h"

namespace host::web {

namespace {

// Valid only for settings that are the base of an Options, as parseCommandLine passes.
Options& page(host::Settings& settings) { return static_cast<Options&>(settings); }

constexpr host::Option kPageOptions[] = {
    {.key = "replay",
     .argument = "FILE",
     .help = "watch a recording",
     .readers = host::kPageParameters,
     .kind = host::option_kind::File{[](host::Settings& s) -> std::string& { return page(s).replayPath; }}},
};

std::span<const host::Option> pageOptions()
{
    // Static because the returned span points into this vector, which must outlive every caller.
    static const std::vector<host::Option> options = [] {
        std::vector<host::Option> all;
        for (const host::Option& option : host::kOptionTable) {
            if (option.readBy(host::kPageParameters)) all.push_back(option);
        }
        all.insert(all.end(), std::begin(kPageOptions), std::end(kPageOptions));
        return all;
    }();
    return options;
}

}  // namespace

const std::string kSynopsis = "index.html?" + host::argumentSynopsis(pageOptions(), host::kPageParameters) + "\n";

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    Options options;
    std::string error = host::readArguments(args, pageOptions(), host::kPageParameters, options);
    // On an error the options read so far are discarded.
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {options, {}};
}

}  // namespace host::web
