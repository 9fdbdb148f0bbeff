#include "host/sdl/pulse_audio_output.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

#include "host/sdl/steady_clock.h"

namespace host::sdl {

namespace {

// A server that does not answer by then is taken for none.
constexpr int64_t kConnectTimeoutNs = 2'000'000'000;
constexpr double kUsPerSample = 1e6 / AudioOutput::kSampleRateHz;

uint32_t bytesOf(int samples) { return static_cast<uint32_t>(samples) * static_cast<uint32_t>(sizeof(float)); }

void forget(pa_operation* operation)
{
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

PulseAudioOutput::PulseAudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe)
    : AudioOutput(schedule, probe), loop_(pa_mainloop_new())
{
}

template <typename Ready>
bool PulseAudioOutput::awaitState(Ready ready)
{
    const int64_t endNs = SteadyClock::steadyNs() + kConnectTimeoutNs;
    for (;;) {
        const pa_context_state_t context = pa_context_get_state(context_);
        if (!PA_CONTEXT_IS_GOOD(context)) return false;
        if (stream_ != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) return false;
        if (ready()) return true;
        const int64_t leftNs = endNs - SteadyClock::steadyNs();
        if (leftNs <= 0) return false;
        if (pa_mainloop_prepare(loop_, static_cast<int>(leftNs / 1000)) < 0 || pa_mainloop_poll(loop_) < 0 ||
            pa_mainloop_dispatch(loop_) < 0) {
            return false;
        }
    }
}

std::unique_ptr<AudioOutput> PulseAudioOutput::connect(const RealTimeSchedule& schedule, AudioProbe* probe)
{
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(schedule, probe));
    if (output->loop_ == nullptr) return nullptr;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tangleroo");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "io.github.tangleroo.Tangleroo");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "io.github.tangleroo.Tangleroo");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    output->context_ = pa_context_new_with_proplist(pa_mainloop_get_api(output->loop_), "Tangleroo", properties);
    pa_proplist_free(properties);
    if (output->context_ == nullptr) return nullptr;
    // Only a server that already runs: starting one is the desktop's business.
    if (pa_context_connect(output->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return nullptr;
    pa_context* context = output->context_;
    if (!output->awaitState([context] { return pa_context_get_state(context) == PA_CONTEXT_READY; })) {
        return nullptr;
    }

    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kSampleRateHz, 1};
    output->stream_ = pa_stream_new(output->context_, "PC speaker", &format, nullptr);
    if (output->stream_ == nullptr) return nullptr;
    pa_stream_set_write_callback(output->stream_, &PulseAudioOutput::writable, output.get());
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = bytesOf(kTargetSamples);
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = bytesOf(kRequestSamples);
    buffer.fragsize = static_cast<uint32_t>(-1);
    // The device's buffer a request long, so that the server and this thread each wake once a
    // request; the stream starts playing (and corks at its first silence) so that the device
    // is set to the stream's latency before the first tone.
    const auto flags = PA_STREAM_EARLY_REQUESTS;
    if (pa_stream_connect_playback(output->stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) return nullptr;
    pa_stream* stream = output->stream_;
    if (!output->awaitState([stream] { return pa_stream_get_state(stream) == PA_STREAM_READY; })) return nullptr;
    output->thread_ = std::thread([raw = output.get()] { raw->run(); });
    return output;
}

PulseAudioOutput::~PulseAudioOutput()
{
    close();
    if (stream_ != nullptr) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_ != nullptr) pa_mainloop_free(loop_);
}

void PulseAudioOutput::close()
{
    if (!thread_.joinable()) return;
    closing_.store(true);
    pa_mainloop_wakeup(loop_);
    thread_.join();
}

void PulseAudioOutput::fed()
{
    // Against the audio thread's corking: either it sees what was just handed over, or this
    // sees the stream corked.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    Stream corked = Stream::Corked;
    if (state_.load(std::memory_order_relaxed) == Stream::Corked &&
        state_.compare_exchange_strong(corked, Stream::Waking)) {
        pa_mainloop_wakeup(loop_);
    }
}

void PulseAudioOutput::run()
{
    // As SDL's audio thread: ahead of the desktop's ordinary work where the system allows.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_RR);
    pthread_setschedparam(pthread_self(), SCHED_RR, &priority);
    while (!closing_.load()) {
        if (state_.load() == Stream::Waking) uncork();
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) break;
    }
}

void PulseAudioOutput::writable(pa_stream*, size_t bytes, void* self)
{
    static_cast<PulseAudioOutput*>(self)->write(bytes);
}

void PulseAudioOutput::write(size_t bytes)
{
    const int64_t nowNs = SteadyClock::steadyNs();
    const auto total = static_cast<int>(bytes / sizeof(float));
    // The request's last sample kLagUs behind real time: every change it covers is queued.
    double targetUs = feed_.pcUsAt(nowNs) - kLagUs - total * kUsPerSample;
    for (int left = total; left > 0;) {
        void* data = nullptr;
        size_t size = static_cast<size_t>(left) * sizeof(float);
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || size < sizeof(float)) return;
        const int count = std::min(left, static_cast<int>(size / sizeof(float)));
        const bool quiet = feed_.render(static_cast<float*>(data), count, nowNs, targetUs);
        quietSamples_ = quiet ? std::min(quietSamples_ + count, kQuietHoldSamples) : 0;
        if (pa_stream_write(stream_, data, static_cast<size_t>(count) * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) <
            0) {
            return;
        }
        targetUs += count * kUsPerSample;
        left -= count;
    }
    if (quietSamples_ >= kQuietHoldSamples && state_.load(std::memory_order_relaxed) == Stream::Playing) {
        corkIfStillQuiet();
    }
}

void PulseAudioOutput::corkIfStillQuiet()
{
    state_.store(Stream::Corked, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (feed_.pending()) {
        // Something came meanwhile: the stream plays on, whether or not the game's thread saw
        // the cork and woke the main loop for nothing.
        state_.store(Stream::Playing);
        quietSamples_ = 0;
        return;
    }
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
}

void PulseAudioOutput::uncork()
{
    // What the server still holds is silence that would only make the tone late.
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    feed_.resume();
    quietSamples_ = 0;
    state_.store(Stream::Playing);
}

}  // namespace host::sdl
