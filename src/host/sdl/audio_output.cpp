#include "host/sdl/audio_output.h"

#include <strings.h>

#include <cstdlib>
#include <string_view>

#include "host/sdl/pulse_audio_output.h"
#include "host/sdl/sdl_audio_output.h"

namespace host::sdl {

namespace {

// SDL_AUDIODRIVER names SDL's drivers to try, in order, separated by commas; the sound
// server's stream stands in for SDL's own PulseAudio driver only, so that any other first
// choice (the tests' dummy driver, ALSA) holds.
bool serverStreamAllowed()
{
    const char* drivers = std::getenv("SDL_AUDIODRIVER");
    if (drivers == nullptr || *drivers == '\0') return true;
    const std::string_view first = std::string_view(drivers).substr(0, std::string_view(drivers).find(','));
    constexpr std::string_view kPulse = "pulseaudio";
    return first.size() == kPulse.size() && strncasecmp(first.data(), kPulse.data(), kPulse.size()) == 0;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(const RealTimeSchedule& schedule, std::ostream& log, AudioProbe* probe)
{
    if (serverStreamAllowed()) {
        if (auto output = PulseAudioOutput::connect(schedule, probe)) return output;
    }
    return SdlAudioOutput::open(schedule, log, probe);
}

}  // namespace host::sdl
