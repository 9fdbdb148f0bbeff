// The speaker through the sound server's own protocol (libpulse: PulseAudio, or PipeWire's
// PulseAudio server), on a main loop in a thread of its own. The server asks for
// kRequestSamples at a time, early (as soon as the device has taken as much, with the device's
// buffer a request long), and holds kTargetSamples besides; each request is rendered up to
// kLagUs behind real time, so a change is heard a steady request, target and kLagUs after its
// time: 13.7 to 14.9 ms in two runs of play. The server's requests alternate between about a
// target and about a request, so a render may end up to 4 ms nearer real time than the
// others; the playback's cursor follows their mean.
//
// The sizes were chosen by measurement in play through a PulseAudio null sink on a loaded
// machine: the cost is the wake-ups (a dozen system calls each, in this thread and in two of
// the server's), not the samples. 8.3 ms requested 4.2 ms at a time cost program and server
// 10.4% of a core, with 2 underruns in 30 s; 12 ms at 3 ms with the server splitting the
// latency (ADJUST_LATENCY) 13.7% and 20; 10 ms at 2 ms 15.0% and 39; 24 ms at 6 ms, beyond
// the latency wanted, no cheaper than the first (12.0%).
//
// A speaker quiet for kQuietHoldSamples corks the stream: the server and this thread sleep
// until the game's thread hands over the next change, which wakes the thread (a write to the
// main loop's pipe, the only call the game's thread makes). The thread then drops what the
// server still held of the silence and uncorks, and the server asks for a whole target's
// worth at once, rendered up to kLagUs behind real time as ever: the first tone after a
// silence is as early as any other.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <thread>

#include "host/sdl/audio_output.h"

namespace host::sdl {

class PulseAudioOutput final : public AudioOutput {
public:
    static constexpr int kTargetSamples = 400;
    static constexpr int kRequestSamples = 200;
    static constexpr double kLagUs = 1200.0;
    static constexpr int kQuietHoldSamples = kSampleRateHz / 4;

    // Connects to the server that the environment names, or the user's; null (saying
    // nothing) when none answers within a moment, so that SDL's device is tried.
    static std::unique_ptr<AudioOutput> connect(const RealTimeSchedule& schedule, AudioProbe* probe);
    ~PulseAudioOutput() override;

    const char* backend() const override { return "PulseAudio"; }
    int bufferSamples() const override { return kRequestSamples; }
    void close() override;

private:
    enum class Stream { Playing, Corked, Waking };

    PulseAudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe);
    void fed() override;
    // The main loop's dispatch until `ready` holds or the connection fails or takes too long.
    template <typename Ready>
    bool awaitState(Ready ready);
    void run();
    static void writable(pa_stream* stream, size_t bytes, void* self);
    void write(size_t bytes);
    void corkIfStillQuiet();
    void uncork();

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::thread thread_;
    std::atomic<Stream> state_{Stream::Playing};
    std::atomic<bool> closing_{false};
    int quietSamples_ = 0;  // the audio thread's
};

}  // namespace host::sdl
