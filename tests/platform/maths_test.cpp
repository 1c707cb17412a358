// The game's own sin, cos, atan and sqrt: correctly rounded results, checked against long double
// references, and the special values.
#include "base/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A long double reference rounds to the correct double unless it lies too near the midpoint
// between two doubles for its own error (a couple of units of its 64-bit mantissa) to tell the side.
bool decidable(long double reference) {
    double d = static_cast<double>(reference);
    double other = std::nextafter(d, reference > d ? HUGE_VAL : -HUGE_VAL);
    long double mid = (static_cast<long double>(d) + other) / 2;
    return std::fabs(reference - mid) > std::fabs(reference) * 0x1p-62L;
}

bool decidableFloat(long double reference) {
    float f = static_cast<float>(reference);
    float other = std::nextafter(f, reference > f ? HUGE_VALF : -HUGE_VALF);
    long double mid = (static_cast<long double>(f) + other) / 2;
    return std::fabs(reference - mid) > std::fabs(reference) * 0x1p-62L;
}

struct Sampler {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
};

struct Range {
    const char* name;
    double low, high;  // magnitudes; half the samples are negative
    bool logarithmic;
    bool degrees;  // a float number of degrees turned into radians, as the game does
};

// Whole and fractional degrees as the game turns them into radians, wide radian ranges, and
// magnitudes from tiny to huge on a log scale.
const Range ranges[] = {
    {"degrees", 0, 36000, false, true},
    {"radians", 0, 100000, false, false},
    {"small", 1e-9, 1, true, false},
    {"wide", 1e-6, 1e8, true, false},
};

double sample(Sampler& random, const Range& range) {
    double t = random.unit();
    double x = range.logarithmic ? range.low * std::exp(t * std::log(range.high / range.low))
                                 : range.low + t * (range.high - range.low);
    if (range.degrees) x = static_cast<float>(x) * 0.017453292519943295;
    return random.next() & 1 ? -x : x;
}

TEST(Maths, SinCosAtanAreCorrectlyRounded) {
    const int samples = 100000;
    for (const Range& range : ranges) {
        Sampler random;
        int undecided = 0;
        for (int i = 0; i < samples; i++) {
            double x = sample(random, range);
            long double s = sinl(x), c = cosl(x), a = atanl(x);
            if (decidable(s)) {
                EXPECT_EQ(maths::sin(x), static_cast<double>(s)) << range.name << " sin " << x;
            }
            if (decidable(c)) {
                EXPECT_EQ(maths::cos(x), static_cast<double>(c)) << range.name << " cos " << x;
            }
            if (decidable(a)) {
                EXPECT_EQ(maths::atan(x), static_cast<double>(a)) << range.name << " atan " << x;
            }
            undecided += !decidable(s) + !decidable(c) + !decidable(a);
            if (HasFailure()) return;
        }
        EXPECT_LT(undecided, 3 * samples / 100) << range.name;  // the references mostly decide
    }
}

TEST(Maths, FloatOverloadsAreCorrectlyRounded) {
    Sampler random;
    for (int i = 0; i < 100000; i++) {
        float x = static_cast<float>(sample(random, ranges[3]));
        long double a = atanl(x);
        if (decidableFloat(a)) {
            EXPECT_EQ(maths::atan(x), static_cast<float>(a)) << x;
        }
        float root = std::fabs(x);
        EXPECT_EQ(maths::sqrt(root), std::sqrt(root)) << root;
        EXPECT_EQ(maths::sqrt(static_cast<double>(root)), std::sqrt(static_cast<double>(root))) << root;
        if (HasFailure()) return;
    }
}

TEST(Maths, SinToFloatIsTheGamesSineRoundedToFloat) {
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Range& range : ranges) {
        Sampler random;
        for (int i = 0; i < 250000; i++) {
            double x = sample(random, range);
            ASSERT_TRUE(same(maths::sinToFloat(x), static_cast<float>(maths::sin(x)))) << range.name << " " << x;
        }
    }
    // Near the sine's roots, where its result is tiny; past 2^29; zeros, infinities, NaN.
    const double pi = 3.141592653589793;
    for (int k = 1; k < 100000; k += 7) {
        double x = k * pi;
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)})
            ASSERT_TRUE(same(maths::sinToFloat(y), static_cast<float>(maths::sin(y)))) << y;
    }
    for (double x : {0.0, -0.0, 0x1p-30, 0x1p29, -0x1p29, 1e300})
        EXPECT_TRUE(same(maths::sinToFloat(x), static_cast<float>(maths::sin(x)))) << x;
    EXPECT_TRUE(std::isnan(maths::sinToFloat(HUGE_VAL)));
    EXPECT_TRUE(std::isnan(maths::sinToFloat(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Maths, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(maths::sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(maths::sin(-0.0)));
    EXPECT_EQ(maths::cos(0.0), 1.0);
    EXPECT_EQ(maths::atan(0.0), 0.0);
    EXPECT_TRUE(std::signbit(maths::atan(-0.0)));
    EXPECT_EQ(maths::sin(1e-300), 1e-300);
    EXPECT_EQ(maths::atan(inf), 0x1.921fb54442d18p+0);
    EXPECT_EQ(maths::atan(-inf), -0x1.921fb54442d18p+0);
    EXPECT_EQ(maths::atan(1.0), 0x1.921fb54442d18p-1);
    // The game's right angles land near, not on, the zeros: the tiny remainders must be right.
    EXPECT_EQ(maths::cos(90 * 0.017453292519943295), static_cast<double>(cosl(90 * 0.017453292519943295)));
    EXPECT_EQ(maths::sin(180 * 0.017453292519943295), static_cast<double>(sinl(180 * 0.017453292519943295)));
    for (double bad : {nan, inf, -inf}) {
        EXPECT_TRUE(std::isnan(maths::sin(bad))) << bad;
        EXPECT_TRUE(std::isnan(maths::cos(bad))) << bad;
    }
    EXPECT_TRUE(std::isnan(maths::atan(nan)));
    EXPECT_TRUE(std::isnan(maths::sqrt(-1.0)));
    // Past 2^29 the results lose accuracy but stay sines and cosines.
    for (double huge : {0x1p29, 1e20, -1e300, std::numeric_limits<double>::max()}) {
        EXPECT_LE(std::fabs(maths::sin(huge)), 1.0) << huge;
        EXPECT_LE(std::fabs(maths::cos(huge)), 1.0) << huge;
    }
}

}  // namespace
