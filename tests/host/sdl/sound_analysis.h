// Measurements of rendered sound for the tests: frequency by zero crossings, the level of
// one frequency by a windowed Goertzel filter, and where a sound starts and stops.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tangleroo::testing {

// The mean frequency of the upward zero crossings in [first, last), with the crossing times
// interpolated between samples.
inline double zeroCrossingHz(const std::vector<float>& samples, size_t first, size_t last, double rateHz)
{
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            const double at = (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (firstCrossing < 0.0) {
                firstCrossing = at;
            }
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0.0;
    }
    return (crossings - 1) * rateHz / (lastCrossing - firstCrossing);
}

// The amplitude of the component at `hz` in [first, last), under a Hann window.
inline double amplitudeAt(const std::vector<float>& samples, size_t first, size_t last, double hz, double rateHz)
{
    const size_t n = last - first;
    const double w = 2.0 * std::numbers::pi * hz / rateHz;
    double re = 0.0;
    double im = 0.0;
    double windowSum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
        re += samples[first + i] * window * std::cos(w * i);
        im -= samples[first + i] * window * std::sin(w * i);
        windowSum += window;
    }
    return 2.0 * std::hypot(re, im) / windowSum;
}

struct Span {
    size_t first = 0;
    size_t last = 0;  // inclusive
    bool found = false;
};

// The first and last samples louder than `threshold`.
inline Span audibleSpan(const std::vector<float>& samples, float threshold)
{
    Span span;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > threshold) {
            if (!span.found) {
                span.first = i;
                span.found = true;
            }
            span.last = i;
        }
    }
    return span;
}

}  // namespace tangleroo::testing
