#pragma once
// The master limiter: the last stage of the sound output, after every channel has been mixed.
//
// SDL2_mixer adds its channels into 16 bits and clamps the sum. So that no sum reaches the clamp,
// the mixer runs with its master volume at mixHeadroomVolume (12 dB under full scale); the
// limiter then gives the 12 dB back (makeup) and holds every peak under its ceiling. The peaks it
// holds are true peaks: besides the samples, it looks at the wave a converter rebuilds between
// them (4x oversampled, by a short band-limited interpolation), where a loud mix can swing past
// its samples and clip a device that changes the rate. It looks a few milliseconds ahead (the
// output is delayed by that much), so it has turned down smoothly by the time a peak arrives,
// holds the reduction over every sample the peak between them is rebuilt from, and lets go with
// a smooth release afterwards.
//
// Plain C++ with no library under it: the mixer backend runs it in its post-mix hook, the tests
// on synthetic sums, and tools/mixlimit on the mixes of the sound check.
#include <array>
#include <cstdint>
#include <vector>

// SDL2_mixer's master volume (of 128) while the limiter is on: the mix's headroom. It is not a
// user volume: a mute or volume setting goes elsewhere, before the limiter.
constexpr int mixHeadroomVolume = 32;

// The true-peak detector: the wave between two samples is rebuilt at 1/4, 2/4 and 3/4 of the way
// from the limiterTaps samples on each side, and held limiterMarginDb under the ceiling: the
// gain still moves a little across the samples a point is rebuilt from, and a short filter
// misses a little of the wave's swing.
constexpr int limiterTaps = 16;
constexpr int limiterPhases = 3;
constexpr float limiterMarginDb = 0.4f;

struct Limiter {
    float makeup = 1.0f;   // gain applied to the mix before limiting
    float ceiling = 1.0f;  // highest output magnitude, between the samples too, full scale being 1
    int window = 1;        // the gain's ramp, in samples
    int delay = 0;         // the output lags the input by this many samples
    float release = 0.0f;  // per sample, the part of the remaining reduction kept (the release)
    float target = 1.0f;   // the ceiling less the detector's margin
    std::array<std::array<float, 2 * limiterTaps>, limiterPhases> between{};  // interpolation taps
    float quietBelow = 0;  // below this, no point between the samples can reach the target

    // State: the inputs waiting to go out (delay + 1 of them); the smallest gains of the last
    // window of released gains (the output gain is their average); a queue of the released gains
    // that can still become the smallest (rising order of sample and of gain), over a span of
    // window + 2 * limiterTaps.
    std::vector<float> input;
    std::vector<float> smallest;
    std::vector<long long> queueSample;
    std::vector<float> queueGain;
    int queueHead = 0, queueCount = 0;
    double smallestSum = 0;
    float released = 1.0f;  // the gain each sample needs, let go of slowly
    long long taken = 0;    // samples taken since the start
};

// A limiter for a sample rate: makeup gain, true-peak ceiling in dB, look-ahead and release times.
Limiter makeLimiter(int rate, float makeup, float ceilingDb = -1.0f, float lookaheadMs = 3.0f, float releaseMs = 80.0f);

// Limits count 16-bit samples (in may be out). gains, when given, receives the gain applied to
// each output sample (1 = no reduction), for measuring.
void limitSamples(Limiter& limiter, const int16_t* in, int16_t* out, int count, float* gains = nullptr);
