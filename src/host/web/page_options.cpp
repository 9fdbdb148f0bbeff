#include "host/web/page_options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "host/common/parse_number.h"

namespace host::web {

const char* const kSynopsis = "index.html?fullscreen&scale=N&sensitivity=F&mute\n";

namespace {

constexpr int kSmallestScale = 2;
constexpr int kLargestScale = 16;
constexpr double kLeastSensitivity = 0.05;
constexpr double kMostSensitivity = 20.0;

// The browser's C++ library has no floating-point from_chars, so a number with a fraction is
// read by strtod, whole and with nothing around it.
bool parseDecimal(const std::string& text, double& value)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--scale") {
            if (!hasValue || !parseNumber(args[++i], options.scale) || options.scale < kSmallestScale ||
                options.scale > kLargestScale) {
                return {std::nullopt, "scale needs a whole number from 2 to 16"};
            }
        } else if (arg == "--sensitivity") {
            if (!hasValue || !parseDecimal(args[++i], options.sensitivity) || !std::isfinite(options.sensitivity) ||
                options.sensitivity < kLeastSensitivity || options.sensitivity > kMostSensitivity) {
                return {std::nullopt, "sensitivity needs a number from 0.05 to 20"};
            }
        } else if (arg.starts_with("--")) {
            return {std::nullopt, "unknown parameter '" + arg.substr(2) + "'"};
        } else {
            return {std::nullopt, "unexpected parameter '" + arg + "'"};
        }
    }
    return {options, {}};
}

}  // namespace host::web
