// The settings file's parser and updater on any text: every value that comes out is one the
// file takes back without a warning, and setting a key then reading the text back gives that
// key's value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/common/option_table.h"
#include "host/common/settings.h"

namespace {

bool inRange(const host::Settings& settings)
{
    for (const host::Option& option : host::kOptionTable) {
        if (!option.readBy(host::kSettingsFile)) continue;
        const std::string line = host::withSetting({}, option.key, host::optionValueText(option, settings));
        if (!host::parseSettings(line, "tangleroo.conf").warnings.empty()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::SettingsParse parsed = host::parseSettings(text, "tangleroo.conf");
    if (!inRange(parsed.settings)) std::abort();
    // The player turns the sound off: whatever else the file holds, it then says so.
    const std::string updated = host::withSetting(text, "mute", host::yesNo(true));
    const host::SettingsParse reread = host::parseSettings(updated, "tangleroo.conf");
    if (!inRange(reread.settings) || !reread.settings.mute) std::abort();
    return 0;
}
