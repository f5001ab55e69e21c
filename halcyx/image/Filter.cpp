/*
 * Evaluates the resampler's kernels and windows and builds the standard records around them. A
 * record passes its clientdata to its function as an untyped pointer, so the function and the
 * initialiser of one record must agree on the block's type. Only mitchell and kaiser read such a
 * block, and both give 0 until their initialiser has stored one. The pieces of a kernel use
 * half-open intervals, so a point on a seam belongs to exactly one piece.
 */
#include "halcyx/image/Filter.h"

#include <cmath>
#include <limits>

#include "halcyx/image/FilterManager.h"
#include "halcyx/math/StrictMath.h"

namespace halcyx {

namespace {

// Pi as the filters have always used it: in single precision.
constexpr double kPi = static_cast<double>(3.1415927f);

// Coefficients by power of |x|: the p set serves |x| < 1, the q set 1 to 2. There is no p1,
// because the curve is flat at 0.
struct MitchellParams {
    double p0, p2, p3, q0, q1, q2, q3;
};

// The reciprocal is stored so that a sample costs one series evaluation, not two.
struct KaiserParams {
    double a;
    double i0a; // 1 / I0(a)
};

// Box function: 1 on [-0.5, 0.5).
float boxFilter(float x, const void*)
{
    // Open at the right end: -0.5 gives 1 and 0.5 gives 0, so boxes placed one unit apart cover
    // each point once.
    return (x >= -0.5f && x < 0.5f) ? 1.0f : 0.0f;
}

// Computes 1 - |x|, so 0.25 and -0.25 both give 0.75.
float triangleFilter(float x, const void*)
{
    if (x >= -1.0f && x < 0.0f) {
        return x + 1.0f;
    }
    if (x >= 0.0f && x < 1.0f) {
        return 1.0f - x;
    }
    return 0.0f;
}

// Three parabolas that meet at 0.5 and -0.5 with the value 0.5: 0.75 - 0.25 from the middle piece,
// 0.5 * 1 * 1 from the outer one.
float quadraticFilter(float x, const void*)
{
    const double v = x;
    if (x >= -1.5f && x < -0.5f) {
        return static_cast<float>(0.5 * (v + 1.5) * (v + 1.5));
    }
    if (x >= -0.5f && x < 0.5f) {
        return static_cast<float>(0.75 - v * v);
    }
    if (x >= 0.5f && x < 1.5f) {
        return static_cast<float>(0.5 * (v - 1.5) * (v - 1.5));
    }
    return 0.0f;
}

// Cubic B-spline.
float cubicFilter(float x, const void*)
{
    // Gives 4/6 at 0 and 1/6 at 1 and -1. These weights sum to 1, but a sample is blended with its
    // neighbours, so the record is not cardinal.
    const double v = x;
    if (x >= -2.0f && x < -1.0f) {
        const double t = v + 2.0;
        return static_cast<float>(t * t * t / 6.0);
    }
    if (x >= -1.0f && x < 0.0f) {
        return static_cast<float>((4.0 - 6.0 * v * v - 3.0 * v * v * v) / 6.0);
    }
    if (x >= 0.0f && x < 1.0f) {
        return static_cast<float>((4.0 - 6.0 * v * v + 3.0 * v * v * v) / 6.0);
    }
    if (x >= 1.0f && x < 2.0f) {
        const double t = 2.0 - v;
        return static_cast<float>(t * t * t / 6.0);
    }
    return 0.0f;
}

// Catmull-Rom spline.
float catromFilter(float x, const void*)
{
    // Gives 1 at 0 and 0 at the other integers, so samples are kept. The outer pieces dip below
    // zero, -0.0625 at 1.5, which is why unitrange is 0.
    const double v = x;
    const double v2 = v * v;
    const double v3 = v2 * v;
    if (x >= -2.0f && x < -1.0f) {
        return static_cast<float>((v3 + 5.0 * v2 + 8.0 * v + 4.0) / 2.0);
    }
    if (x >= -1.0f && x < 0.0f) {
        return static_cast<float>((-3.0 * v3 - 5.0 * v2 + 2.0) / 2.0);
    }
    if (x >= 0.0f && x < 1.0f) {
        return static_cast<float>((3.0 * v3 - 5.0 * v2 + 2.0) / 2.0);
    }
    if (x >= 1.0f && x < 2.0f) {
        return static_cast<float>((-v3 + 5.0 * v2 - 8.0 * v + 4.0) / 2.0);
    }
    return 0.0f;
}

// Negative x uses the same coefficients with the sign of each odd power turned, which makes the
// curve symmetric. With B = C = 1/3 both pieces give 1/18 at 1, so they join without a step.
float mitchellFilter(float x, const void* data)
{
    const auto* m = static_cast<const MitchellParams*>(data);
    if (m == nullptr) {
        return 0.0f;
    }
    const double v = x;
    if (x >= -2.0f && x < -1.0f) {
        return static_cast<float>(m->q0 - v * (m->q1 - v * (m->q2 - v * m->q3)));
    }
    if (x >= -1.0f && x < 0.0f) {
        return static_cast<float>(m->p0 + v * v * (m->p2 - v * m->p3));
    }
    if (x >= 0.0f && x < 1.0f) {
        return static_cast<float>(m->p0 + v * v * (m->p2 + v * m->p3));
    }
    if (x >= 1.0f && x < 2.0f) {
        return static_cast<float>(m->q0 + v * (m->q1 + v * (m->q2 + v * m->q3)));
    }
    return 0.0f;
}

// Has no cut-off of its own: at the record's radius of 1.25 the value is still about 0.035.
float gaussianFilter(float x, const void*)
{
    const double v = x;
    return static_cast<float>(strictExp(-2.0 * v * v) * std::sqrt(2.0 / kPi));
}

float sincFilter(float x, const void*)
{
    // Near 0 the quotient below becomes 0 / 0, so its limit is returned.
    if (std::fabs(x) <= 0.00001f) {
        return 1.0f;
    }
    const double t = kPi * static_cast<double>(x);
    return static_cast<float>(strictSin(t) / t);
}

float besselFilter(float x, const void*)
{
    const double v = std::fabs(static_cast<double>(x));
    // J1(pi * v) / (2 * v) tends to pi / 4 as v nears 0, where the division itself would fail.
    if (v <= 0.00001) {
        return static_cast<float>(kPi / 4.0);
    }
    // J1 is odd and the filter even: evaluate at |x| (the library's J1 wants x >= 0).
    return static_cast<float>(std::cyl_bessel_j(1.0, kPi * v) / (2.0 * v));
}

// The windows are meaningful for |x| <= 1 only; outside they are 0.
bool insideWindow(float x)
{
    return std::fabs(x) <= 1.0f;
}

// Falls from 1 at 0 through 0.5 at 0.5 to 0 at the edges.
float hanningFilter(float x, const void*)
{
    if (!insideWindow(x)) {
        return 0.0f;
    }
    return static_cast<float>(0.5 + 0.5 * strictCos(kPi * x));
}

// Ends at 0.54 - 0.46 = 0.08, so there is a small step to 0 just outside the window.
float hammingFilter(float x, const void*)
{
    if (!insideWindow(x)) {
        return 0.0f;
    }
    return static_cast<float>(0.54 + 0.46 * strictCos(kPi * x));
}

// The three weights sum to 1 at the centre and cancel at the edges: 0.42 - 0.5 + 0.08 = 0.
float blackmanFilter(float x, const void*)
{
    if (!insideWindow(x)) {
        return 0.0f;
    }
    const double t = kPi * x;
    return static_cast<float>(0.42 + 0.5 * strictCos(t) + 0.08 * strictCos(2.0 * t));
}

float kaiserFilter(float x, const void* data)
{
    const auto* k = static_cast<const KaiserParams*>(data);
    // The range test must come before the square root, whose argument is negative for |x| > 1.
    if (k == nullptr || !insideWindow(x)) {
        return 0.0f;
    }
    const double v = x;
    // At 0 this is I0(a) / I0(a) = 1; at the edges I0(0) = 1 leaves i0a itself.
    return static_cast<float>(besselI0(k->a * std::sqrt(1.0 - v * v)) * k->i0a);
}

// Without parameters the text is empty.
WideString mitchellPrint(const void* data)
{
    const auto* m = static_cast<const MitchellParams*>(data);
    WideString text;
    if (m != nullptr) {
        text.format("mitchell: p0=%g p2=%g p3=%g q0=%g q1=%g q2=%g q3=%g", m->p0, m->p2, m->p3, m->q0, m->q1, m->q2,
                    m->q3);
    }
    return text;
}

WideString kaiserPrint(const void* data)
{
    const auto* k = static_cast<const KaiserParams*>(data);
    WideString text;
    if (k != nullptr) {
        text.format("kaiser: a=%g i0a=%g", k->a, k->i0a);
    }
    return text;
}

Filter record(const char* name, float supp, uint8_t windowme, uint8_t cardinal, uint8_t unitrange, FilterFunction func,
              FilterInit init = nullptr, FilterPrint print = nullptr)
{
    Filter f;
    f.name = WideString(name);
    f.supp = supp;
    f.blur = 1.0f;
    f.windowme = windowme;
    f.cardinal = cardinal;
    f.unitrange = unitrange;
    f.func = func;
    f.initproc = init;
    f.printproc = print;
    return f;
}

} // namespace

// Built once, on the first call. Point and box share a function and differ in radius, 0 against
// 0.5. The mitchell and kaiser entries carry an initialiser but no parameters yet.
const std::array<Filter, 14>& standardFilters()
{
    static const std::array<Filter, 14> filters = {
        record("point", 0.0f, 0, 1, 1, boxFilter),
        record("box", 0.5f, 0, 1, 1, boxFilter),
        record("triangle", 1.0f, 0, 1, 1, triangleFilter),
        record("quadratic", 1.5f, 0, 0, 1, quadraticFilter),
        record("cubic", 2.0f, 0, 0, 1, cubicFilter),
        record("catrom", 2.0f, 0, 1, 0, catromFilter),
        record("mitchell", 2.0f, 0, 0, 0, mitchellFilter, mitchellInit, mitchellPrint),
        record("gaussian", 1.25f, 0, 0, 1, gaussianFilter),
        record("sinc", 4.0f, 1, 1, 0, sincFilter),
        record("bessel", 3.2383f, 1, 0, 0, besselFilter),
        record("hanning", 1.0f, 0, 1, 1, hanningFilter),
        record("hamming", 1.0f, 0, 1, 1, hammingFilter),
        record("blackman", 1.0f, 0, 1, 1, blackmanFilter),
        record("kaiser", 1.0f, 0, 1, 1, kaiserFilter, kaiserInit, kaiserPrint),
    };
    return filters;
}

// Sums (x * x / 4)^n / (n!)^2, deriving each term from the one before. For x = 2 the terms are 1,
// 1, 0.25, 0.0278 and so on, giving about 2.27958.
double besselI0(double x)
{
    const double y = x * x / 4.0;
    if (static_cast<float>(y) <= 0.00001f) {
        return 1.0;
    }
    double sum = 1.0;
    double t = y;
    double k = 2.0;
    do {
        sum += t;
        t = t * y / (k * k);
        k += 1.0;
    } while (t > 0.00001);
    return sum;
}

// A new block replaces the old pointer instead of being edited in place, so copies of the record
// made earlier keep their former coefficients.
void mitchellInit(float b, float c, Filter& filter)
{
    const double B = b;
    const double C = c;
    auto params = std::make_shared<MitchellParams>();
    params->p0 = (6.0 - 2.0 * B) / 6.0;
    params->p2 = (-18.0 + 12.0 * B + 6.0 * C) / 6.0;
    params->p3 = (12.0 - 9.0 * B - 6.0 * C) / 6.0;
    params->q0 = (8.0 * B + 24.0 * C) / 6.0;
    params->q1 = (-12.0 * B - 48.0 * C) / 6.0;
    params->q2 = (6.0 * B + 30.0 * C) / 6.0;
    params->q3 = (-B - 6.0 * C) / 6.0;
    filter.clientdata = std::move(params);
}

void kaiserInit(float a, float, Filter& filter)
{
    auto params = std::make_shared<KaiserParams>();
    params->a = a;
    // Must use the same a as the numerator in kaiserFilter, or the window no longer peaks at 1.
    params->i0a = 1.0 / besselI0(a);
    filter.clientdata = std::move(params);
}

bool Filter::insert(const Filter& filter)
{
    return filterManager.insert(filter);
}

WideString Filter::describe(const Filter& filter)
{
    WideString text;
    text.format("%-9s  %4.2f%s\n", filter.name.c_str(), static_cast<double>(filter.supp),
                filter.windowme ? u"(always windowed)" : u"");
    // Printproc receives the raw parameter pointer, which may be null, so a describer must handle
    // that itself if its record can lack parameters.
    if (filter.printproc != nullptr) {
        text += u"    ";
        text += filter.printproc(filter.clientdata.get());
        text += u"\n";
    }
    return text;
}

} // namespace halcyx
