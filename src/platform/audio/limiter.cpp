// The master limiter (see limiter.h). Each input sample gets a true peak: the largest of its own
// magnitude and the wave rebuilt at three points between it and the next sample. The gain that
// brings that peak under the ceiling is let go of slowly (the release); the smallest of those
// gains over a span of window + 2 * limiterTaps samples is taken, and the output gain is the
// average of the last window of those smallest gains. A sample leaves window - 1 + 2 *
// limiterTaps samples after it came in: every one of the averaged gains was taken over a span
// that held each of the samples within limiterTaps of it, so the output gain is at most what
// any peak rebuilt from that sample needs, and the gain falls to it along a smooth ramp of one
// window.
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The modified Bessel function of the first kind, order 0, by its power series (every term is
// positive, so it converges for the window's arguments well within 30 terms). Written here as not
// every standard library the game is built with has std::cyl_bessel_i.
double besselI0(double x) {
    double term = 1.0, sum = 1.0, quarter = x * x / 4.0;
    for (int k = 1; k < 30; k++) {
        term *= quarter / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// A windowed sinc (Kaiser window, beta 6, over limiterTaps samples each side) at time t, in
// samples.
double interpolationTap(double t) {
    if (std::fabs(t) >= limiterTaps) return 0.0;
    double sinc = t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    double r = t / limiterTaps;
    return sinc * besselI0(6.0 * std::sqrt(1.0 - r * r)) / besselI0(6.0);
}

}  // namespace

Limiter makeLimiter(int rate, float makeup, float ceilingDb, float lookaheadMs, float releaseMs) {
    Limiter limiter;
    limiter.makeup = makeup;
    limiter.ceiling = std::pow(10.0f, ceilingDb / 20.0f);
    limiter.window = std::max(1, static_cast<int>(std::lround(lookaheadMs * 0.001 * rate)));
    limiter.delay = limiter.window - 1 + 2 * limiterTaps;
    limiter.release = static_cast<float>(std::exp(-1.0 / std::max(1.0, releaseMs * 0.001 * rate)));
    // Tap i weighs the sample i - limiterTaps + 1 places from the one the point follows.
    for (int phase = 0; phase < limiterPhases; phase++) {
        double at = (phase + 1.0) / (limiterPhases + 1.0);
        double sum = 0;
        for (int i = 0; i < 2 * limiterTaps; i++) sum += interpolationTap(at - (i - limiterTaps + 1));
        for (int i = 0; i < 2 * limiterTaps; i++) {
            limiter.between[phase][i] = static_cast<float>(interpolationTap(at - (i - limiterTaps + 1)) / sum);
        }
    }
    limiter.target = limiter.ceiling * std::pow(10.0f, -limiterMarginDb / 20.0f);
    float reach = 0;  // how far past the largest sample the rebuilt wave can swing at most
    for (const auto& taps : limiter.between) {
        float sum = 0;
        for (float tap : taps) sum += std::fabs(tap);
        reach = std::max(reach, sum);
    }
    limiter.quietBelow = limiter.target / reach;
    int span = limiter.window + 2 * limiterTaps;
    limiter.input.assign(limiter.delay + 1, 0.0f);
    limiter.smallest.assign(limiter.window, 1.0f);
    limiter.queueSample.assign(span, 0);
    limiter.queueGain.assign(span, 1.0f);
    limiter.smallestSum = limiter.window;
    return limiter;
}

void limitSamples(Limiter& limiter, const int16_t* in, int16_t* out, int count, float* gains) {
    Limiter& l = limiter;
    const int window = l.window;
    const int span = window + 2 * limiterTaps;
    const long long held = l.delay + 1;
    for (int i = 0; i < count; i++) {
        long long n = l.taken++;
        float x = in[i] * (l.makeup / 32768.0f);
        l.input[n % held] = x;

        // The true peak at the sample limiterTaps back, from the 2 * limiterTaps newest ones.
        const long long first = n - 2 * limiterTaps + 1;
        float magnitude = std::fabs(l.input[(n - limiterTaps + held) % held]);
        float loudest = 0;
        for (int t = 0; t < 2 * limiterTaps; t++)
            loudest = std::max(loudest, std::fabs(l.input[(first + t + held) % held]));
        // Most of the time the samples around are quiet enough that no point can reach the target.
        if (loudest >= l.quietBelow) {
            for (int phase = 0; phase < limiterPhases; phase++) {
                float v = 0;
                for (int t = 0; t < 2 * limiterTaps; t++) v += l.between[phase][t] * l.input[(first + t + held) % held];
                magnitude = std::max(magnitude, std::fabs(v));
            }
        }
        float need = magnitude > l.target ? l.target / magnitude : 1.0f;
        l.released = std::min(need, 1.0f - (1.0f - l.released) * l.release);

        // The queue keeps the span's released gains that no later, smaller one hides.
        if (l.queueCount > 0 && l.queueSample[l.queueHead] <= n - span) {
            l.queueHead = (l.queueHead + 1) % span;
            l.queueCount--;
        }
        while (l.queueCount > 0 && l.queueGain[(l.queueHead + l.queueCount - 1) % span] >= l.released) {
            l.queueCount--;
        }
        int back = (l.queueHead + l.queueCount) % span;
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

        // The sample taken delay samples ago goes out now.
        float delayed = l.input[(n + 1) % held];
        float y = std::clamp(delayed * gain * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lround(y));
        if (gains != nullptr) gains[i] = gain;
    }
}
