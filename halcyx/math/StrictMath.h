#pragma once
// Elementary functions that give the same bits on every machine. The C
// library picks different code for log, sin and cos depending on the
// processor (with or without fused multiply-add), so results could differ
// between peers of a network game; these use only +, -, *, / and exact
// operations on doubles and round once to float.
#include <cstdint>

namespace halcyx {

// Natural logarithm; -infinity for 0, not a number below 0.
float strictLog(float x);
// Sine of an angle in radians.
float strictSin(float x);
// Cosine of an angle in radians.
float strictCos(float x);
// Square root (correctly rounded by the hardware, so already strict).
float strictSqrt(float x);
// The angle of the point (x, y) from the positive x axis, in -pi..pi (y first, as the C library has it).
float strictAtan2(float y, float x);
// Arc cosine in 0..pi; not a number outside -1..1.
float strictAcos(float x);
// x to the power y, with the C library's special cases (negative x only for whole y).
float strictPow(float x, float y);
// Logarithm to base 10; whole for the powers of ten 1 .. 10^22.
float strictLog10(float x);

// The same in double precision (used by the float forms).
double strictLog(double x);
double strictSin(double x);
double strictCos(double x);
// e to the power x; +infinity above 709, 0 below -745, not a number stays.
double strictExp(double x);
double strictAtan2(double y, double x);
double strictAcos(double x);
double strictPow(double x, double y);
double strictLog10(double x);

} // namespace halcyx
