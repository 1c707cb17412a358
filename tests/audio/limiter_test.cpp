// The master limiter on synthetic mixes: nothing over its ceiling, quiet mixes untouched, the
// same output however the stream is cut into callbacks, and a gain that moves smoothly.
#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr float makeup = 128.0f / mixHeadroomVolume;

// A mix as SDL2_mixer hands it over: 16 bits with the channels at the headroom volume, so full
// scale here is makeup times full scale at the output.
std::vector<int16_t> toMix(const std::vector<double>& heard) {
    std::vector<int16_t> mix;
    for (double v : heard) {
        mix.push_back(static_cast<int16_t>(std::clamp(std::lround(v * 32768.0 / makeup), -32768L, 32767L)));
    }
    return mix;
}

double sine(int i, double hz) { return std::sin(2 * M_PI * hz * i / rate); }

// Music at about -10 dBFS with effects starting on top of it, heard levels well past full scale.
std::vector<double> loudSum() {
    std::vector<double> x(rate);
    for (int i = 0; i < rate; i++) {
        x[i] = 0.3 * sine(i, 110) + 0.1 * sine(i, 660);
        if (i >= 5000 && i < 9000) x[i] += 1.6 * sine(i - 5000, 440);          // a shot
        if (i >= 6000 && i < 7000) x[i] += 1.2 * ((i / 30) % 2 ? 1.0 : -1.0);  // a square burst
    }
    return x;
}

struct Limited {
    std::vector<int16_t> out;
    std::vector<float> gains;
};

Limited run(const std::vector<int16_t>& mix, int piece) {
    Limiter limiter = makeLimiter(rate, makeup);
    Limited r{std::vector<int16_t>(mix.size()), std::vector<float>(mix.size())};
    for (size_t at = 0; at < mix.size(); at += piece) {
        int n = static_cast<int>(std::min<size_t>(piece, mix.size() - at));
        limitSamples(limiter, mix.data() + at, r.out.data() + at, n, r.gains.data() + at);
    }
    return r;
}

TEST(Limiter, NoMixPassesItsCeiling) {
    const int16_t ceiling = static_cast<int16_t>(std::lround(32768 * std::pow(10.0, -1.0 / 20)));
    std::vector<double> spike(2000, 0.0);
    spike[1000] = 4.0;  // one sample at the mix's full scale
    std::vector<double> square(4000), noise(4000);
    unsigned seed = 7;
    for (int i = 0; i < 4000; i++) {
        square[i] = (i / 11) % 2 ? 4.0 : -4.0;
        seed = seed * 1103515245u + 12345u;
        noise[i] = ((seed >> 16) % 2001 - 1000) / 250.0;
    }
    struct Case {
        const char* name;
        std::vector<double> heard;
    } cases[] = {{"loud sum", loudSum()}, {"spike", spike}, {"full-scale square", square}, {"noise", noise}};
    for (const Case& c : cases) {
        Limited r = run(toMix(c.heard), 512);
        int16_t peak = 0;
        for (int16_t s : r.out) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_LE(peak, ceiling) << c.name;
    }
}

// The wave a converter rebuilds from the output, 16 points between each two samples, by a long
// windowed sinc: its largest magnitude, full scale being 1.
double truePeak(const std::vector<int16_t>& out) {
    constexpr int taps = 48, points = 16;
    double peak = 0;
    for (size_t i = taps; i + taps < out.size(); i++) {
        for (int k = 0; k < points; k++) {
            double at = i + static_cast<double>(k) / points, v = 0;
            for (size_t j = i - taps + 1; j <= i + taps; j++) {
                double t = at - static_cast<double>(j);
                double sinc = t == 0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
                v += out[j] / 32768.0 * sinc * (0.5 + 0.5 * std::cos(M_PI * t / taps));
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

// Loud tones whose samples miss their crests (a quarter of the rate a quarter cycle off, near
// the top of the band, two close tones beating; each fading in over 5 ms as the game's sounds
// do), a full-scale square and the loud sum: the rebuilt wave stays under -1 dB too, not only
// the samples, and is brought down to it, not far under.
TEST(Limiter, PeaksBetweenSamplesStayUnderTheCeiling) {
    const double ceiling = std::pow(10.0, -1.0 / 20);
    std::vector<double> quarter(4000), high(4000), beating(4000), square(4000);
    for (int i = 0; i < 4000; i++) {
        double fade = std::min(1.0, i / (0.005 * rate));
        quarter[i] = fade * 3.0 * std::sin(M_PI / 2 * i + M_PI / 4);
        high[i] = fade * 3.0 * sine(i, rate * 0.45);
        beating[i] = fade * (1.5 * sine(i, 5000) + 1.5 * sine(i, 5300));
        square[i] = (i / 11) % 2 ? 4.0 : -4.0;
    }
    struct Case {
        const char* name;
        std::vector<double> heard;
    } cases[] = {{"quarter rate", quarter},
                 {"near the top", high},
                 {"beating", beating},
                 {"full-scale square", square},
                 {"loud sum", loudSum()}};
    for (const Case& c : cases) {
        double peak = truePeak(run(toMix(c.heard), 512).out);
        EXPECT_LE(20 * std::log10(peak), -1.0 + 0.02) << c.name;
        EXPECT_GT(peak, ceiling * 0.85) << c.name;  // brought down to the ceiling, not far under
    }
}

TEST(Limiter, QuietMixComesOutAtItsOwnLevelAfterTheLookAhead) {
    std::vector<double> heard(3000);
    for (int i = 0; i < 3000; i++) heard[i] = 0.8 * sine(i, 300);
    std::vector<int16_t> mix = toMix(heard);
    Limiter limiter = makeLimiter(rate, makeup);
    Limited r = run(mix, 512);
    int lag = limiter.delay;
    ASSERT_GT(lag, 0);
    for (int i = 0; i < lag; i++) EXPECT_EQ(r.out[i], 0);
    for (size_t i = lag; i < mix.size(); i++) {
        ASSERT_EQ(r.out[i], mix[i - lag] * 4) << i;
        ASSERT_EQ(r.gains[i], 1.0f) << i;
    }
}

TEST(Limiter, CallbackSizesDoNotChangeTheOutput) {
    std::vector<int16_t> mix = toMix(loudSum());
    Limited whole = run(mix, static_cast<int>(mix.size()));
    for (int piece : {1, 7, 64, 511}) {
        Limited cut = run(mix, piece);
        EXPECT_EQ(cut.out, whole.out) << "pieces of " << piece;
    }
}

TEST(Limiter, GainFallsSmoothlyBeforeAPeakAndRecovers) {
    std::vector<int16_t> mix = toMix(loudSum());
    Limited r = run(mix, 512);
    Limiter limiter = makeLimiter(rate, makeup);
    float steepest = 0;
    for (size_t i = 1; i < r.gains.size(); i++) steepest = std::max(steepest, std::fabs(r.gains[i] - r.gains[i - 1]));
    // The deepest reduction here is about 10 dB (a gain near 0.3): spread over one window, no
    // step is more than a window's share of it.
    EXPECT_LT(steepest, 0.75f / limiter.window);
    EXPECT_LT(*std::min_element(r.gains.begin(), r.gains.end()), 0.5f);
    // Half a second after the loud part the music is back to its own level.
    EXPECT_GT(r.gains[9000 + rate / 2], 0.99f);
    EXPECT_EQ(r.gains[4000], 1.0f);  // nothing loud yet
}

}  // namespace
