#include "host/sdl/audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host::sdl {

namespace {

// The sound libraries below SDL (ALSA's above all) print their own lines on the standard
// error when there is no device; the program says it once, in its own words, instead.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0) ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    ~QuietStandardError()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

AudioOutput::AudioOutput(const RealTime& realTime) : realTime_(realTime), playback_(kSampleRateHz, queue_) {}

std::unique_ptr<AudioOutput> AudioOutput::open(const RealTime& realTime, std::ostream& log)
{
    auto quiet = std::make_unique<QuietStandardError>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(realTime));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &AudioOutput::callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    quiet.reset();
    if (output->device_ == 0) {
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput()
{
    close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::close()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

AudioOutput::Figures AudioOutput::figures() const
{
    Figures figures;
    figures.changes = changes_;
    figures.meanLatencyUs = changes_ == 0 ? 0.0 : sumLatencyUs_ / static_cast<double>(changes_);
    figures.mostLatencyUs = mostLatencyUs_;
    figures.lateChanges = playback_.lateChanges();
    figures.underruns = underruns_;
    figures.queued = queued_;
    figures.mostQueueLagUs = mostQueueLagUs_;
    figures.queueLags = queueLags_;
    return figures;
}

double AudioOutput::Figures::queueLagUsAt(double share) const
{
    const auto wanted = static_cast<uint64_t>(std::ceil(share * static_cast<double>(queued)));
    uint64_t count = 0;
    for (int bin = 0; bin < kLagBins; ++bin) {
        count += queueLags[static_cast<size_t>(bin)];
        if (count >= wanted) return bin == kLagBins - 1 ? mostQueueLagUs : bin * kLagBinUs;
    }
    return mostQueueLagUs;
}

void AudioOutput::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    queue_.push(SpeakerEvent{timeUs, state.divisor, state.on});
    const double lagUs =
        static_cast<double>(RealTime::steadyNs() - realTime_.anchorNs()) / 1000.0 - static_cast<double>(timeUs);
    ++queued_;
    mostQueueLagUs_ = std::max(mostQueueLagUs_, lagUs);
    const double bin = std::ceil(lagUs / kLagBinUs);
    queueLags_[static_cast<size_t>(std::clamp(bin, 0.0, double{kLagBins - 1}))] += 1;
}

void AudioOutput::callback(void* self, Uint8* stream, int length)
{
    auto& output = *static_cast<AudioOutput*>(self);
    const int64_t nowNs = RealTime::steadyNs();
    const double nowUs = static_cast<double>(nowNs - output.realTime_.anchorNs()) / 1000.0;
    auto* samples = reinterpret_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    // The device holds one buffer while the next is rendered: a callback later than two
    // buffers after the one before found it empty. Not so the gap after the first, which is
    // the device's start (it may take its first buffer well before it begins to play).
    constexpr int64_t kDryNs = 2 * int64_t{1000000000} * kBufferSamples / kSampleRateHz;
    if (output.callbacks_ > 1 && nowNs - output.lastCallbackNs_ > kDryNs) ++output.underruns_;
    ++output.callbacks_;
    output.lastCallbackNs_ = nowNs;
    output.playback_.render(samples, count, nowUs - kDelayUs);
    const double firstSampleUs = output.playback_.cursorUs() - count * 1e6 / kSampleRateHz;
    const SpeakerPlayback::Rendered& rendered = output.playback_.rendered();
    if (rendered.changes > 0) {
        // From its PC time to the hand-over of its sample, were the buffer played from now.
        const double handOverUs = nowUs - firstSampleUs;
        output.changes_ += static_cast<uint64_t>(rendered.changes);
        output.sumLatencyUs_ += rendered.changes * handOverUs + rendered.sumLateUs;
        output.mostLatencyUs_ = std::max(output.mostLatencyUs_, handOverUs + rendered.mostLateUs);
    }
    const float gain = output.gain_.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) samples[i] *= gain;
}

}  // namespace host::sdl
