// The settings file's parser and updater on any text: every value that comes out is within
// its range, and setting a key then reading the text back gives that key's value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/common/settings.h"

namespace {

bool inRange(const host::Settings& settings)
{
    const bool scaleFits =
        settings.scale == 0 || (settings.scale >= host::kSmallestScale && settings.scale <= host::kLargestScale);
    const bool sizeFits =
        !settings.size ||
        (settings.size->width >= host::kSmallestWindowWidth && settings.size->width <= host::kLargestWindowWidth &&
         settings.size->height >= host::kSmallestWindowHeight && settings.size->height <= host::kLargestWindowHeight);
    return scaleFits && sizeFits && settings.sensitivity >= host::kLeastSensitivity &&
           settings.sensitivity <= host::kMostSensitivity && settings.volumePercent >= 0 &&
           settings.volumePercent <= host::kLoudestVolume;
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
