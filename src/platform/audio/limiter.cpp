// The master limiter (see limiter.h). Each input sample needs a gain that brings it under the
// ceiling; that gain is let go of slowly (the release), the smallest of the last window of them
// is taken, and the output gain is the average of the last window of those smallest gains. A
// sample leaves window - 1 samples after it came in: every one of the averaged gains was taken
// over a window that held it, so the output gain is at most what that sample needs, and the gain
// falls to it along a smooth ramp of one window.
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

Limiter makeLimiter(int rate, float makeup, float ceilingDb, float lookaheadMs, float releaseMs) {
    Limiter limiter;
    limiter.makeup = makeup;
    limiter.ceiling = std::pow(10.0f, ceilingDb / 20.0f);
    limiter.window = std::max(1, static_cast<int>(std::lround(lookaheadMs * 0.001 * rate)));
    limiter.release = static_cast<float>(std::exp(-1.0 / std::max(1.0, releaseMs * 0.001 * rate)));
    limiter.input.assign(limiter.window, 0.0f);
    limiter.smallest.assign(limiter.window, 1.0f);
    limiter.queueSample.assign(limiter.window, 0);
    limiter.queueGain.assign(limiter.window, 1.0f);
    limiter.smallestSum = limiter.window;
    return limiter;
}

void limitSamples(Limiter& limiter, const int16_t* in, int16_t* out, int count, float* gains) {
    Limiter& l = limiter;
    const int window = l.window;
    for (int i = 0; i < count; i++) {
        float x = in[i] * (l.makeup / 32768.0f);
        float magnitude = std::fabs(x);
        float need = magnitude > l.ceiling ? l.ceiling / magnitude : 1.0f;
        l.released = std::min(need, 1.0f - (1.0f - l.released) * l.release);

        // The queue keeps the window's released gains that no later, smaller one hides.
        long long n = l.taken++;
        if (l.queueCount > 0 && l.queueSample[l.queueHead] <= n - window) {
            l.queueHead = (l.queueHead + 1) % window;
            l.queueCount--;
        }
        while (l.queueCount > 0 && l.queueGain[(l.queueHead + l.queueCount - 1) % window] >= l.released) {
            l.queueCount--;
        }
        int back = (l.queueHead + l.queueCount) % window;
        l.queueSample[back] = n;
        l.queueGain[back] = l.released;
        l.queueCount++;
        float least = l.queueGain[l.queueHead];

        int slot = static_cast<int>(n % window);
        l.smallestSum += static_cast<double>(least) - l.smallest[slot];
        l.smallest[slot] = least;
        if (slot == window - 1) {
            // Summed afresh once a window, so rounding never piles up over a long session.
            l.smallestSum = 0;
            for (float g : l.smallest) l.smallestSum += g;
        }
        float gain = std::min(1.0f, static_cast<float>(l.smallestSum / window));

        // The sample taken window - 1 samples ago goes out now (this one when window is 1).
        float delayed = window > 1 ? l.input[(slot + 1) % window] : x;
        l.input[slot] = x;
        float y = std::clamp(delayed * gain * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lround(y));
        if (gains != nullptr) gains[i] = gain;
    }
}
