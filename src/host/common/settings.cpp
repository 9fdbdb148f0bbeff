/*
 * Reads the settings text into a Settings value and rewrites single keys in it, without touching
 * the disk. Both directions split the text with the same helpers, so a line counts as a key's line
 * for withSetting() just when parseSettings() would read it as one. Which keys exist and what they
 * take comes from the option table.
 */
#include "host/common/settings.h"

#include "host/common/option_table.h"

namespace host {

namespace {

// Stripping '\r' lets a file with CRLF line ends parse like any other.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The line without its comment.
std::string_view content(std::string_view line) { return trimmed(line.substr(0, line.find('#'))); }

// The results are views into `text`, which must outlive them. A final newline adds no empty line
// after it: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the empty line between.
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
    // Only the first '=' splits, so "a = b = c" has the key "a" and the value "b = c".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyValue{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

const Option* fileKey(std::string_view key)
{
    for (const Option& option : kOptionTable) {
        // A key that the table knows but does not allow in the settings file is reported as
        // unknown too.
        if (option.key == key && option.readBy(kSettingsFile)) return &option;
    }
    return nullptr;
}

}  // namespace

std::string yesNo(bool value) { return value ? "yes" : "no"; }

std::string windowSettingValue(const Settings& settings)
{
    // A set size hides the scale, so 640 by 400 is written as "640x400" whatever the scale is.
    if (settings.size) return std::to_string(settings.size->width) + "x" + std::to_string(settings.size->height);
    return settings.scale == 0 ? "auto" : std::to_string(settings.scale);
}

// Lines are applied in order to one Settings, so the last line for a key wins, and a bad line
// costs only its own key.
SettingsParse parseSettings(std::string_view text, std::string_view fileName)
{
    SettingsParse result;
    const Settings defaults;
    int number = 0;
    for (const std::string_view line : lines(text)) {
        // Counted before blank and comment lines are skipped, so that warnings give the line
        // number an editor shows.
        ++number;
        if (content(line).empty()) continue;
        const std::string where = std::string(fileName) + ", line " + std::to_string(number) + ": ";
        const auto entry = keyValue(line);
        if (!entry) {
            result.warnings.push_back(where + "\"" + std::string(content(line)) +
                                      "\" is not a \"key = value\" line; ignored");
            continue;
        }
        const Option* key = fileKey(entry->key);
        if (key == nullptr) {
            result.warnings.push_back(where + "unknown setting \"" + std::string(entry->key) + "\"; ignored");
            continue;
        }
        if (!readOptionValue(*key, kSettingsFile, std::string(entry->value), result.settings)) {
            // The key's default, not whatever an earlier line of the file set.
            const std::string fallback = optionValueText(*key, defaults);
            // The default goes through the same reader as the player's text, so the value set is
            // the one the warning names.
            readOptionValue(*key, kSettingsFile, fallback, result.settings);
            result.warnings.push_back(where + std::string(key->key) + " takes " + optionTakes(*key, kSettingsFile) +
                                      ", not \"" + std::string(entry->value) + "\"; using the default, " + fallback);
        }
    }
    return result;
}

// Setting a to 5 in "a = 1\nb = 2\na = 3\n" gives "a = 5\nb = 2\n". A comment on a replaced line
// goes with it, but a commented-out "# a = 1" is not an entry and stays.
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
        // lines() cut the newline off, so it is put back; a last line that had none gains one,
        // which keeps an added key on its own line.
        result += '\n';
    }
    if (!placed) result += line;
    return result;
}

}  // namespace host
