// sin, cos and atan evaluated in double-double arithmetic (a value kept as an unevaluated sum
// hi + lo, about 106 bits) and rounded once at the end, so the double result is the correctly
// rounded one unless the true value lies within about 2^-80 of a rounding boundary. Only plain
// IEEE additions and multiplications are used (the build forbids fused multiply-add), so the
// bits are the same on every system. The constants were computed to 400 bits.
#include "base/maths.h"

#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace maths {

namespace {

struct DD {
    double hi, lo;
};

// a + b exactly, as a rounded sum and its error.
DD twoSum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Same, when |a| >= |b| or a is 0.
DD quickTwoSum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split of a into two halves of 26 bits, whose products are exact.
void split(double a, double& high, double& low) {
    double t = 134217729.0 * a;  // 2^27 + 1
    high = t - (t - a);
    low = a - high;
}

// a * b exactly, as the rounded product and its error (Dekker).
DD twoProd(double a, double b) {
    double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD add(DD a, DD b) {
    DD s = twoSum(a.hi, b.hi);
    DD t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum(s.hi, s.lo);
}

DD add(DD a, double b) {
    DD s = twoSum(a.hi, b);
    s.lo += a.lo;
    return quickTwoSum(s.hi, s.lo);
}

DD mul(DD a, DD b) {
    DD p = twoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum(p.hi, p.lo);
}

DD mul(DD a, double b) {
    DD p = twoProd(a.hi, b);
    p.lo += a.lo * b;
    return quickTwoSum(p.hi, p.lo);
}

DD div(DD a, DD b) {
    double q1 = a.hi / b.hi;
    DD r = add(a, mul(b, -q1));
    double q2 = r.hi / b.hi;
    r = add(r, mul(b, -q2));
    double q3 = r.hi / b.hi;
    return add(quickTwoSum(q1, q2), q3);
}

// pi/2 in six pieces of 24 bits and a tail: k times each piece is exact for |k| < 2^29.
constexpr double halfPiPieces[7] = {
    0x1.921fb40000000p+0,  0x1.4442d00000000p-24,  0x1.8469880000000p-48,  0x1.8cc5160000000p-72,
    0x1.01b8380000000p-96, 0x1.a252040000000p-120, 0x1.3822299f31d01p-145,
};
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
constexpr DD halfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Taylor coefficients (-1)^k / (2k+1)! of sin and (-1)^k / (2k)! of cos, k = 1..13. The first
// few are needed to double-double precision; the rest only touch the last bits.
constexpr int sinTerms = 13, exactTerms = 4;
constexpr DD sinCoeff[exactTerms] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
};
constexpr double sinTail[sinTerms - exactTerms] = {
    -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,  -0x1.ae7f3e733b81fp-41,
    0x1.952c77030ad4ap-49,  -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,
    -0x1.761b41316381ap-75, 0x1.3f3ccdd165fa9p-84,  -0x1.d1ab1c2dccea3p-94,
};
constexpr DD cosCoeff[exactTerms] = {
    {-0x1.0000000000000p-1, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
};
constexpr double cosTail[sinTerms - exactTerms] = {
    -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,  -0x1.93974a8c07c9dp-37,
    0x1.ae7f3e733b81fp-45,  -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62,
    -0x1.0ce396db7f853p-70, 0x1.f2cf01972f578p-80,  -0x1.88e85fc6a4e5ap-89,
};

// atan: (-1)^k / (2k+1), k = 1..11, and atan(j/8), j = 0..8.
constexpr int atanTerms = 11, atanExact = 3;
constexpr DD atanCoeff[atanExact] = {
    {-0x1.5555555555555p-2, -0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {-0x1.2492492492492p-3, -0x1.2492492492492p-57},
};
constexpr double atanTail[atanTerms - atanExact] = {
    0x1.c71c71c71c71cp-4, -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4, -0x1.1111111111111p-4,
    0x1.e1e1e1e1e1e1ep-5, -0x1.af286bca1af28p-5, 0x1.8618618618618p-5, -0x1.642c8590b2164p-5,
};
constexpr DD atanEighths[9] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// 1 + c1 z + c2 z^2 + ... for the series above, z = r^2: the tail in doubles, the first terms
// in double-double.
DD series(DD z, const DD* exact, int exactCount, const double* tail, int tailCount) {
    double t = tail[tailCount - 1];
    for (int i = tailCount - 2; i >= 0; i--) t = tail[i] + z.hi * t;
    DD acc = {t, 0.0};
    for (int i = exactCount - 1; i >= 0; i--) acc = add(mul(acc, z), exact[i]);
    return add(mul(acc, z), 1.0);
}

// x = k pi/2 + r with |r| <= about pi/4; returns k mod 4. Past 2^29 the pieces times k are no
// longer exact; x is first brought below 2pi by the exact remainder (inaccurate there, but the
// same everywhere and still a sine).
int reduce(double x, DD& r) {
    if (std::fabs(x) >= 0x1p29) x = std::fmod(x, 2.0 * halfPi.hi * 2.0);
    if (std::fabs(x) <= 0.785398163397448279) {
        r = {x, 0.0};
        return 0;
    }
    double k = std::floor(x * twoOverPi + 0.5);
    r = {x, 0.0};
    for (int i = 0; i < 6; i++) r = add(r, -k * halfPiPieces[i]);
    r = add(r, twoProd(-k, halfPiPieces[6]));
    double quarter = k - 4.0 * std::floor(k * 0.25);  // k mod 4, exact
    return static_cast<int>(quarter);
}

DD sinKernel(DD r) {
    DD z = mul(r, r);
    return mul(r, series(z, sinCoeff, exactTerms, sinTail, sinTerms - exactTerms));
}

DD cosKernel(DD r) {
    DD z = mul(r, r);
    return series(z, cosCoeff, exactTerms, cosTail, sinTerms - exactTerms);
}

// atan(x) for |x| >= 2^-27: atan(a) = pi/2 - atan(1/a) above 1; then atan(y) = atan(j/8) +
// atan(t) with the nearest eighth j/8 and t = (y - j/8) / (1 + y j/8), |t| <= 1/16.
DD atanAccurate(double x) {
    double a = std::fabs(x);
    if (a > 0x1p60) return x < 0 ? DD{-halfPi.hi, -halfPi.lo} : halfPi;  // pi/2 - 1/a rounds to pi/2
    bool inverted = a > 1.0;
    DD y = inverted ? div({1.0, 0.0}, {a, 0.0}) : DD{a, 0.0};
    int j = static_cast<int>(y.hi * 8.0 + 0.5);
    double c = j * 0.125;
    DD t = div(add(y, -c), add(mul(y, c), 1.0));
    DD z = mul(t, t);
    DD result = add(atanEighths[j], mul(t, series(z, atanCoeff, atanExact, atanTail, atanTerms - atanExact)));
    if (inverted) result = add(halfPi, DD{-result.hi, -result.lo});
    return x < 0 ? DD{-result.hi, -result.lo} : result;
}

// The float nearest to hi + lo: converting hi alone rounds wrongly when hi lies exactly halfway
// between two floats, where lo decides.
float nearestFloat(DD v) {
    float f = static_cast<float>(v.hi);
    if (v.lo == 0 || static_cast<double>(f) == v.hi) return f;
    float other = std::nextafter(f, static_cast<double>(f) > v.hi ? -HUGE_VALF : HUGE_VALF);
    if (static_cast<double>(f) - v.hi != v.hi - static_cast<double>(other)) return f;
    return (static_cast<double>(f) > v.hi) == (v.lo > 0) ? f : other;
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(x) < 0x1p-26) return x;  // x - x^3/6 rounds to x
    DD r;
    switch (reduce(x, r)) {
    case 0: return sinKernel(r).hi;
    case 1: return cosKernel(r).hi;
    case 2: return -sinKernel(r).hi;
    default: return -cosKernel(r).hi;
    }
}

float sinToFloat(double x) {
    if (std::fabs(x) < 0x1p29) {
        double s = std::sin(x);
        // Covers a relative error of 2^-40 and an argument reduction as poor as x87's.
        double margin = std::fabs(s) * 0x1p-40 + std::fabs(x) * 0x1p-60;
        float low = static_cast<float>(s - margin), high = static_cast<float>(s + margin);
        if (low == high) return low;
    }
    return static_cast<float>(sin(x));
}

double cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(x) < 0x1p-27) return 1.0;  // 1 - x^2/2 rounds to 1
    DD r;
    switch (reduce(x, r)) {
    case 0: return cosKernel(r).hi;
    case 1: return -sinKernel(r).hi;
    case 2: return -cosKernel(r).hi;
    default: return sinKernel(r).hi;
    }
}

double atan(double x) {
    if (std::isnan(x) || std::fabs(x) < 0x1p-27) return x;  // x - x^3/3 rounds to x
    return atanAccurate(x).hi;
}

float atan(float x) {
    if (std::isnan(x) || std::fabs(x) < 0x1p-27f) return x;
    return nearestFloat(atanAccurate(x));
}

double sqrt(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x)));
#else
    return __builtin_sqrt(x);
#endif
}

// The double square root of a float, rounded to float, is the correctly rounded float root.
float sqrt(float x) { return static_cast<float>(sqrt(static_cast<double>(x))); }

}  // namespace maths
