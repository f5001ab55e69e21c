#include "halcyx/math/StrictMath.h"

#include <array>
#include <cmath>
#include <limits>

#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

constexpr double kLn2Hi = 6.93147180369123816490e-01; // high 32 bits of ln 2
constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi
constexpr double kSqrtHalf = 0.70710678118654752440;

// pi/2 in three pieces for the reduction of the argument: each product with
// a reduction count below 2^20 is exact.
constexpr double kPio2Part1 = 1.57079632673412561417e+00;
constexpr double kPio2Part2 = 6.07710050630396597660e-11;
constexpr double kPio2Part3 = 2.02226624871116645580e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958647693;
constexpr double kReduceLimit = 1048576.0; // 2^20

// Taylor series of sine and cosine on |r| <= pi/4, by Horner's rule; the
// coefficients 1/n! are computed from exact factorials.
double sinKernel(double r)
{
    double r2 = r * r;
    double sum = 1.0 / 355687428096000.0;   // 1/17!
    sum = sum * r2 - 1.0 / 1307674368000.0; // 15!
    sum = sum * r2 + 1.0 / 6227020800.0;    // 13!
    sum = sum * r2 - 1.0 / 39916800.0;      // 11!
    sum = sum * r2 + 1.0 / 362880.0;        // 9!
    sum = sum * r2 - 1.0 / 5040.0;          // 7!
    sum = sum * r2 + 1.0 / 120.0;           // 5!
    sum = sum * r2 - 1.0 / 6.0;             // 3!
    return r + r * r2 * sum;
}

double cosKernel(double r)
{
    double r2 = r * r;
    double sum = 1.0 / 6402373705728000.0;   // 1/18!
    sum = sum * r2 - 1.0 / 20922789888000.0; // 16!
    sum = sum * r2 + 1.0 / 87178291200.0;    // 14!
    sum = sum * r2 - 1.0 / 479001600.0;      // 12!
    sum = sum * r2 + 1.0 / 3628800.0;        // 10!
    sum = sum * r2 - 1.0 / 40320.0;          // 8!
    sum = sum * r2 + 1.0 / 720.0;            // 6!
    sum = sum * r2 - 1.0 / 24.0;             // 4!
    sum = sum * r2 + 0.5;
    return 1.0 - r2 * sum;
}

// Reduces x to r in [-pi/4, pi/4] and the quadrant (0-3) of x = r + q pi/2.
// Beyond 2^20 the angle is first taken modulo 2 pi (an exact remainder of
// the double 2 pi), which costs accuracy but stays reproducible.
double reduce(double x, int* quadrant)
{
    if (std::fabs(x) > kReduceLimit) {
        x = std::fmod(x, kTwoPi);
    }
    double n = std::nearbyint(x * kTwoOverPi);
    double r = x - n * kPio2Part1;
    r = r - n * kPio2Part2;
    r = r - n * kPio2Part3;
    long long q = static_cast<long long>(n);
    *quadrant = static_cast<int>(q & 3);
    return r;
}

// 1 / k! for k = 0..14.
constexpr std::array<double, 15> inverseFactorials()
{
    std::array<double, 15> c{};
    double factorial = 1.0;
    for (int k = 0; k <= 14; ++k) {
        if (k > 0) {
            factorial *= k;
        }
        c[static_cast<size_t>(k)] = 1.0 / factorial;
    }
    return c;
}
constexpr std::array<double, 15> kInverseFactorials = inverseFactorials();

} // namespace

double strictLog(double x)
{
    if (std::isnan(x) || x < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (std::isinf(x)) {
        return x;
    }
    int e = 0;
    double m = std::frexp(x, &e); // exact: m in [0.5, 1)
    if (m < kSqrtHalf) {
        m = m * 2.0;
        e -= 1;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716.
    double s = (m - 1.0) / (m + 1.0);
    double s2 = s * s;
    double sum = 1.0 / 25.0;
    for (int k = 11; k >= 0; --k) {
        sum = sum * s2 + 1.0 / static_cast<double>(2 * k + 1);
    }
    double logM = 2.0 * s * sum;
    double de = static_cast<double>(e);
    return de * kLn2Hi + (logM + de * kLn2Lo);
}

double strictSin(double x)
{
    if (!std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    int q = 0;
    double r = reduce(x, &q);
    switch (q) {
    case 0:
        return sinKernel(r);
    case 1:
        return cosKernel(r);
    case 2:
        return -sinKernel(r);
    default:
        return -cosKernel(r);
    }
}

double strictCos(double x)
{
    if (!std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    int q = 0;
    double r = reduce(x, &q);
    switch (q) {
    case 0:
        return cosKernel(r);
    case 1:
        return -sinKernel(r);
    case 2:
        return -cosKernel(r);
    default:
        return sinKernel(r);
    }
}

// e^x from +, -, *, / and exact scaling only, so that every machine gets the
// same bits (the C library's exp differs between processor variants).
double strictExp(double x)
{
    // n * kLn2Hi is exact for the n of the reduction below.
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    if (std::isnan(x)) {
        return x;
    }
    if (x > 709.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (x < -745.0) {
        return 0.0;
    }
    const double n = std::nearbyint(x * kInvLn2);
    double r = x - n * kLn2Hi;
    r = r - n * kLn2Lo; // |r| <= 0.35
    // Taylor series to r^14 / 14!, by Horner's rule.
    double sum = kInverseFactorials[14];
    for (int k = 13; k >= 0; --k) {
        sum = sum * r + kInverseFactorials[k];
    }
    return std::ldexp(sum, toIntChecked(n)); // |n| <= 1075
}

namespace {

// Arc tangent of t in [0, 1]: above tan(pi/8) through atan t = pi/4 +
// atan((t - 1) / (t + 1)), then the series t - t^3/3 + t^5/5 ... with |t| at
// most 0.4143, so 24 terms reach the last place.
double atanKernel(double t)
{
    constexpr double kTanPiOver8 = 0.41421356237309504880;
    constexpr double kPiOver4 = 0.78539816339744830962;
    double base = 0.0;
    if (t > kTanPiOver8) {
        base = kPiOver4;
        t = (t - 1.0) / (t + 1.0);
    }
    const double t2 = t * t;
    double sum = 0.0;
    for (int k = 23; k >= 0; --k) {
        const double term = 1.0 / static_cast<double>(2 * k + 1);
        sum = sum * t2 + ((k & 1) != 0 ? -term : term);
    }
    return base + t * sum;
}

} // namespace

double strictAtan2(double y, double x)
{
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kPiOver2 = 1.57079632679489661923;
    if (std::isnan(x) || std::isnan(y)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double angle = 0.0;
    if (ax == 0.0 && ay == 0.0) {
        angle = 0.0;
    } else if (std::isinf(ax) || std::isinf(ay)) {
        // Only the directions of the infinite parts count.
        angle = std::isinf(ax) ? (std::isinf(ay) ? kPi / 4.0 : 0.0) : kPiOver2;
    } else if (ay <= ax) {
        angle = atanKernel(ay / ax);
    } else {
        angle = kPiOver2 - atanKernel(ax / ay);
    }
    if (std::signbit(x)) {
        angle = kPi - angle;
    }
    return std::signbit(y) ? -angle : angle;
}

double strictAcos(double x)
{
    if (std::isnan(x) || x < -1.0 || x > 1.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // acos x = 2 atan(sqrt((1 - x) / (1 + x))); 1 - x and 1 + x are exact
    // where they matter most (near 1 and -1), and sqrt is correctly rounded.
    return 2.0 * strictAtan2(std::sqrt(1.0 - x), std::sqrt(1.0 + x));
}

namespace {

// x^n for a whole n by repeated squaring: only multiplications (and one
// division for n < 0), exact while the products are representable.
double wholePower(double x, int64_t n)
{
    const bool inverse = n < 0;
    uint64_t k = inverse ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
    double result = 1.0;
    double square = x;
    while (k != 0) {
        if ((k & 1) != 0) {
            result *= square;
        }
        k >>= 1;
        if (k != 0) {
            square *= square;
        }
    }
    return inverse ? 1.0 / result : result;
}

// Whole exponents below this are taken by repeated squaring (at most 2 x 53
// multiplications, and more accurate than going through the logarithm).
constexpr double kWholePowerLimit = 9007199254740992.0; // 2^53

} // namespace

double strictPow(double x, double y)
{
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool wholeY = std::isfinite(y) && std::nearbyint(y) == y;
    const bool oddY = wholeY && std::fabs(y) < kWholePowerLimit && std::fmod(y, 2.0) != 0.0;
    if (wholeY && std::fabs(y) < kWholePowerLimit && std::isfinite(x)) {
        return wholePower(x, static_cast<int64_t>(y));
    }
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax > 1.0) == (y > 0.0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (x < 0.0 && std::isfinite(x) && !wholeY) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double magnitude = 0.0;
    if (ax == 0.0) {
        magnitude = y > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (std::isinf(ax)) {
        magnitude = y > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else {
        magnitude = strictExp(y * strictLog(ax));
    }
    // A negative base keeps its sign for odd whole powers (also -0 and -infinity).
    return std::signbit(x) && oddY ? -magnitude : magnitude;
}

double strictLog10(double x)
{
    constexpr double kLn10 = 2.30258509299404568402;
    // The powers of ten that doubles hold exactly give their whole exponent.
    double power = 1.0;
    for (int k = 0; k <= 22; ++k) {
        if (x == power) {
            return static_cast<double>(k);
        }
        power *= 10.0;
    }
    return strictLog(x) / kLn10;
}

float strictLog(float x)
{
    return static_cast<float>(strictLog(static_cast<double>(x)));
}
float strictSin(float x)
{
    return static_cast<float>(strictSin(static_cast<double>(x)));
}
float strictCos(float x)
{
    return static_cast<float>(strictCos(static_cast<double>(x)));
}
float strictAtan2(float y, float x)
{
    return static_cast<float>(strictAtan2(static_cast<double>(y), static_cast<double>(x)));
}
float strictAcos(float x)
{
    return static_cast<float>(strictAcos(static_cast<double>(x)));
}
float strictPow(float x, float y)
{
    return static_cast<float>(strictPow(static_cast<double>(x), static_cast<double>(y)));
}
float strictLog10(float x)
{
    return static_cast<float>(strictLog10(static_cast<double>(x)));
}
float strictSqrt(float x)
{
    return std::sqrt(x);
}

} // namespace halcyx
