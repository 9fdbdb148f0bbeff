#include "host/common/settings.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "host/common/parse_number.h"

namespace host {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The line without its comment.
std::string_view content(std::string_view line) { return trimmed(line.substr(0, line.find('#'))); }

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return result;
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view line)
{
    const std::string_view text = content(line);
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyValue{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

std::optional<bool> parseYesNo(std::string_view value)
{
    if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
    if (value == "no" || value == "false" || value == "off" || value == "0") return false;
    return std::nullopt;
}

bool parseWindow(std::string_view value, Settings& settings)
{
    if (value == "auto") {
        settings.scale = 0;
        settings.size.reset();
        return true;
    }
    if (const auto x = value.find('x'); x != std::string_view::npos) {
        WindowSize size;
        if (!parseNumber(std::string(value.substr(0, x)), size.width) ||
            !parseNumber(std::string(value.substr(x + 1)), size.height) || size.width < kSmallestWindowWidth ||
            size.height < kSmallestWindowHeight || size.width > kLargestWindowWidth ||
            size.height > kLargestWindowHeight) {
            return false;
        }
        settings.size = size;
        return true;
    }
    int scale = 0;
    if (!parseNumber(std::string(value), scale) || scale < kSmallestScale || scale > kLargestScale) return false;
    settings.scale = scale;
    settings.size.reset();
    return true;
}

struct Key {
    const char* name;
    const char* expected;  // what the key takes, for a warning
    std::function<bool(std::string_view, Settings&)> parse;
    std::function<std::string(const Settings&)> show;
};

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

const std::vector<Key>& keys()
{
    static const std::vector<Key> table = {
        {"window", "auto, a scale from 2 to 16, or a size from 640x480 to 5120x3840", parseWindow, windowSettingValue},
        {"fullscreen", "yes or no",
         [](std::string_view value, Settings& settings) {
             const auto parsed = parseYesNo(value);
             if (parsed) settings.fullscreen = *parsed;
             return parsed.has_value();
         },
         [](const Settings& settings) { return yesNo(settings.fullscreen); }},
        {"sensitivity", "a number from 0.05 to 20",
         [](std::string_view value, Settings& settings) {
             double sensitivity = 0;
             if (!parseNumber(std::string(value), sensitivity) || !std::isfinite(sensitivity) ||
                 sensitivity < kLeastSensitivity || sensitivity > kMostSensitivity) {
                 return false;
             }
             settings.sensitivity = sensitivity;
             return true;
         },
         [](const Settings& settings) { return number(settings.sensitivity); }},
        {"mute", "yes or no",
         [](std::string_view value, Settings& settings) {
             const auto parsed = parseYesNo(value);
             if (parsed) settings.mute = *parsed;
             return parsed.has_value();
         },
         [](const Settings& settings) { return yesNo(settings.mute); }},
        {"volume", "a whole number from 0 to 100",
         [](std::string_view value, Settings& settings) {
             int volume = 0;
             if (!parseNumber(std::string(value), volume) || volume < 0 || volume > kLoudestVolume) return false;
             settings.volumePercent = volume;
             return true;
         },
         [](const Settings& settings) { return std::to_string(settings.volumePercent); }},
    };
    return table;
}

}  // namespace

std::string yesNo(bool value) { return value ? "yes" : "no"; }

std::string windowSettingValue(const Settings& settings)
{
    if (settings.size) return std::to_string(settings.size->width) + "x" + std::to_string(settings.size->height);
    return settings.scale == 0 ? "auto" : std::to_string(settings.scale);
}

SettingsParse parseSettings(std::string_view text, std::string_view fileName)
{
    SettingsParse result;
    const Settings defaults;
    int number = 0;
    for (const std::string_view line : lines(text)) {
        ++number;
        if (content(line).empty()) continue;
        const std::string where = std::string(fileName) + ", line " + std::to_string(number) + ": ";
        const auto entry = keyValue(line);
        if (!entry) {
            result.warnings.push_back(where + "\"" + std::string(content(line)) +
                                      "\" is not a \"key = value\" line; ignored");
            continue;
        }
        const Key* key = nullptr;
        for (const Key& candidate : keys()) {
            if (entry->key == candidate.name) key = &candidate;
        }
        if (key == nullptr) {
            result.warnings.push_back(where + "unknown setting \"" + std::string(entry->key) + "\"; ignored");
            continue;
        }
        if (!key->parse(entry->value, result.settings)) {
            // The key's default, not whatever an earlier line of the file set.
            key->parse(key->show(defaults), result.settings);
            result.warnings.push_back(where + key->name + " takes " + key->expected + ", not \"" +
                                      std::string(entry->value) + "\"; using the default, " + key->show(defaults));
        }
    }
    return result;
}

std::string withSetting(std::string_view text, std::string_view key, std::string_view value)
{
    std::string result;
    bool placed = false;
    const std::string line = std::string(key) + " = " + std::string(value) + "\n";
    for (const std::string_view existing : lines(text)) {
        const auto entry = keyValue(existing);
        if (entry && entry->key == key) {
            if (!placed) result += line;
            placed = true;
            continue;
        }
        result += existing;
        result += '\n';
    }
    if (!placed) result += line;
    return result;
}

}  // namespace host
