/*
 * Converts an option's value from text to its field in the settings and back, and words what the
 * option accepts. Reading, writing and wording each visit the option's kind with one lambda per
 * kind, and the lambda reaches the field through the kind itself, so no code here depends on a
 * particular option. A refused value returns false and leaves the settings as they were;
 * optionTakes supplies the words for telling the player.
 */
#include "host/common/option_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/common/parse_number.h"

namespace host {

namespace {

// Joins several lambdas into one object that has all their call operators, so that std::visit
// picks the one for the kind at hand. With no catch-all among them, a kind left out is a compile
// error.
template <class... Kinds>
struct Visit : Kinds... {
    using Kinds::operator()...;
};
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... Kinds>
Visit(Kinds...) -> Visit<Kinds...>;

// Only these exact lower-case words count, so "Yes" is refused; the empty result keeps a refused
// word apart from a plain no.
std::optional<bool> parseYesNo(std::string_view value)
{
    if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
    if (value == "no" || value == "false" || value == "off" || value == "0") return false;
    return std::nullopt;
}

// Both limits are themselves allowed, and a NaN fails the comparisons.
bool inRange(const Option& option, double value) { return value >= option.least && value <= option.most; }

std::optional<int> wholeIn(const Option& option, const std::string& text)
{
    int value = 0;
    if (!parseNumber(text, value) || !inRange(option, value)) return std::nullopt;
    return value;
}

// The scale and the size are kept consistent as a pair: "auto" is scale 0 with no size, a scale
// clears any size set earlier, and a size, while set, stands beside whatever scale was there. Only
// the settings file may say "auto" or give a size; for other readers such text goes on to be read
// as a whole number.
bool readWindow(const Option& option, const option_kind::Window& window, OptionReader reader, const std::string& text,
                Settings& settings)
{
    if (reader == kSettingsFile && text == "auto") {
        window.scale(settings) = 0;
        window.size(settings).reset();
        return true;
    }
    // "800x600" is split at its first "x" into 800 and 600. Both go into a local first, so that a
    // bad second half does not leave half a size in the settings.
    if (const auto x = text.find('x'); reader == kSettingsFile && x != std::string::npos) {
        WindowSize size;
        if (!parseNumber(text.substr(0, x), size.width) || !parseNumber(text.substr(x + 1), size.height) ||
            size.width < kSmallestWindowWidth || size.height < kSmallestWindowHeight ||
            size.width > kLargestWindowWidth || size.height > kLargestWindowHeight) {
            return false;
        }
        window.size(settings) = size;
        return true;
    }
    const std::optional<int> scale = wholeIn(option, text);
    if (!scale) return false;
    window.scale(settings) = *scale;
    window.size(settings).reset();
    return true;
}

// A byte beyond ASCII is refused whether char is signed, and the byte negative, or unsigned and
// above 126.
bool isPrintableAscii(char c) { return c >= 32 && c <= 126; }

// Empty (none), or http:// or https:// and a host, without spaces or control characters, so
// that the value can go into a request as it is.
bool isWebAddress(const std::string& text)
{
    constexpr size_t kLongestAddress = 200;
    if (text.empty()) return true;
    const bool scheme = text.starts_with("http://") || text.starts_with("https://");
    const size_t hostAt = text.find("://") + 3;
    return scheme && text.size() > hostAt && text.size() <= kLongestAddress && text[hostAt] != '/' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 32 && c <= 126; });
}

}  // namespace

// As a stream writes a double by default; snprintf rather than a stream, since streams would
// double the page's download.
std::string numberText(double value)
{
    // "%g" keeps six significant digits and drops trailing zeros: 2.0 becomes "2", 0.25 stays
    // "0.25" and 1234567 becomes "1.23457e+06". Even the longest such text fits well within the
    // buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string optionTakes(const Option& option, OptionReader reader)
{
    const std::string range = "from " + numberText(option.least) + " to " + numberText(option.most);
    // std::visit wants the same return type from every lambda, so those that return a bare literal
    // name std::string themselves.
    return std::visit(
        Visit{
            [](const option_kind::Switch&) -> std::string { return "yes or no"; },
            [&](const option_kind::Whole&) { return "a whole number " + range; },
            [&](const option_kind::Decimal&) { return "a number " + range; },
            [&](const option_kind::Window&) {
                if (reader != kSettingsFile) return "a whole number " + range;
                return "auto, a scale " + range + ", or a size from " + std::to_string(kSmallestWindowWidth) + "x" +
                       std::to_string(kSmallestWindowHeight) + " to " + std::to_string(kLargestWindowWidth) + "x" +
                       std::to_string(kLargestWindowHeight);
            },
            [](const option_kind::File&) -> std::string { return "a file name"; },
            [](const option_kind::Address&) -> std::string {
                return "an http:// or https:// address, or nothing for none";
            },
            [](const option_kind::Initials&) -> std::string {
                return "three letters, digits or other printable characters";
            },
            [](const option_kind::Either& kind) { return std::string(kind.no) + " or " + std::string(kind.yes); },
        },
        option.kind);
}

// The window kind alone looks at `reader`; the others accept the same text wherever it comes from.
bool readOptionValue(const Option& option, OptionReader reader, const std::string& text, Settings& settings)
{
    return std::visit(
        Visit{
            [&](const option_kind::Switch& kind) {
                const std::optional<bool> value = parseYesNo(text);
                if (value) kind.field(settings) = *value;
                return value.has_value();
            },
            [&](const option_kind::Whole& kind) {
                const std::optional<int> value = wholeIn(option, text);
                if (value) kind.field(settings) = *value;
                return value.has_value();
            },
            [&](const option_kind::Decimal& kind) {
                double value = 0;
                if (!parseNumber(text, value) || !std::isfinite(value) || !inRange(option, value)) {
                    return false;
                }
                kind.field(settings) = value;
                return true;
            },
            [&](const option_kind::Window& kind) { return readWindow(option, kind, reader, text, settings); },
            [&](const option_kind::File& kind) {
                if (text.empty()) return false;
                kind.field(settings) = text;
                return true;
            },
            [&](const option_kind::Address& kind) {
                if (!isWebAddress(text)) return false;
                kind.field(settings) = text;
                return true;
            },
            [&](const option_kind::Initials& kind) {
                // The size counts bytes, so three ASCII characters are needed; a blank is
                // printable, and "A B" passes.
                if (text.size() != 3 || !std::all_of(text.begin(), text.end(), isPrintableAscii)) return false;
                kind.field(settings) = text;
                return true;
            },
            [&](const option_kind::Either& kind) {
                // The text must be one of the option's two words exactly, and the field becomes
                // true for the `yes` word.
                if (text != kind.no && text != kind.yes) return false;
                kind.field(settings) = text == kind.yes;
                return true;
            },
        },
        option.kind);
}

// Gives the value in the form readOptionValue takes. settingsFileHelp passes a Settings that is
// itself const, so a lambda here that wrote through `read` would be undefined behaviour.
std::string optionValueText(const Option& option, const Settings& settings)
{
    // The fields are reached through functions that could write them; here they are only read.
    Settings& read = const_cast<Settings&>(settings);
    return std::visit(
        Visit{
            [&](const option_kind::Switch& kind) { return yesNo(kind.field(read)); },
            [&](const option_kind::Whole& kind) { return std::to_string(kind.field(read)); },
            [&](const option_kind::Decimal& kind) { return numberText(kind.field(read)); },
            [&](const option_kind::Window&) { return windowSettingValue(settings); },
            [&](const option_kind::File& kind) { return kind.field(read); },
            [&](const option_kind::Address& kind) { return kind.field(read); },
            [&](const option_kind::Initials& kind) { return kind.field(read); },
            [&](const option_kind::Either& kind) { return std::string(kind.field(read) ? kind.yes : kind.no); },
        },
        option.kind);
}

}  // namespace host
