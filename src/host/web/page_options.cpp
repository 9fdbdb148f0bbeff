#include "host/web/page_options.h"

#include "host/common/option_arguments.h"

namespace host::web {

const std::string kSynopsis = "index.html?" + host::argumentSynopsis(host::kOptionTable, host::kPageParameters) + "\n";

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    Options options;
    std::string error = host::readArguments(args, host::kOptionTable, host::kPageParameters, options);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {options, {}};
}

}  // namespace host::web
