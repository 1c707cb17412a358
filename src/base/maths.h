#pragma once
// Small maths shared by every layer.

constexpr double degToRad = 0.017453292519943295;  // degrees to radians, in double precision

// sin, cos, atan and sqrt in double precision on radians, computed by the game's own code so
// that every system gives the same bits: C libraries disagree in the last bit, and one bit is
// enough for a replay to go another way. The results are the correctly rounded values for all
// but vanishingly rare arguments (sin and cos: |x| below 2^29; beyond it they stay within
// [-1, 1] and the same on every system, but lose accuracy).
namespace maths {

double sin(double x);
double cos(double x);
double atan(double x);
double sqrt(double x);  // the IEEE square root, correctly rounded on every system

// sin(x) rounded to float: the same bits as static_cast<float>(sin(x)), many times faster, for
// drawing code that takes thousands of sines a frame. The C library's sine decides the float
// when its result, give or take far more than any C library's error, rounds to one float; else
// (about one argument in 30,000) the game's own sine does.
float sinToFloat(double x);

// Float arguments give float results, correctly rounded, as the float overloads of <cmath> do.
float atan(float x);
float sqrt(float x);

}  // namespace maths
