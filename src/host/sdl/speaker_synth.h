// The PC speaker's sound: a one-bit square wave, rendered band-limited.
//
// The speaker's cone sits in the middle while the speaker is off and swings between two
// positions while a tone sounds, so a tone has no DC of its own and starting or stopping it
// is one more edge of the wave, not a click. Each edge is drawn as a band-limited step (an
// integrated, Blackman-windowed sinc) placed at its exact fractional sample time, so high
// tones do not alias into audible whines and every tone keeps its real length to a fraction
// of a sample. Output is delayed by half a kernel (under half a millisecond) so that each
// step can begin before its centre. A one-pole high-pass at a few hertz removes any DC left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/pit.h"

namespace host::sdl {

class SpeakerSynth {
public:
    // The level of the wave's two halves, about half of full scale.
    static constexpr float kAmplitude = 0.5f;
    static constexpr int kKernelTaps = 48;

    explicit SpeakerSynth(int sampleRateHz);

    // The index of the next sample that render() writes.
    int64_t position() const { return position_; }

    // The speaker takes this state at fractional sample time `atSample`. Times must not go
    // back; a time before the next sample to render is taken as that sample.
    void change(double atSample, bool on, uint32_t divisor);
    void render(float* out, int count);

private:
    static constexpr int kPhases = 64;
    static constexpr int kRingSize = 512;
    static constexpr int kMaxChunk = 256;

    void buildStepTable();
    void addWaveEdgesBefore(double limit);
    void addEdge(double atSample, float delta);

    int sampleRateHz_ = 48000;
    // Residual of the band-limited step against a plain step at sample D + 1, for each
    // phase of the edge within its sample and each following tap.
    std::vector<std::array<float, kKernelTaps + 1>> stepTable_;
    std::array<float, kRingSize> residual_{};
    std::array<float, kRingSize> levelSteps_{};
    int64_t position_ = 0;
    bool on_ = false;
    float level_ = 0.0f;
    double halfPeriod_ = 0.0;
    double nextEdge_ = 0.0;
    float naiveLevel_ = 0.0f;
    float dcInput_ = 0.0f;
    float dcOutput_ = 0.0f;
    float dcPole_ = 0.0f;
};

}  // namespace host::sdl
