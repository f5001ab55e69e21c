/*
 * Converts colours between RGB and hue, saturation and value, and maps bar fractions to values and
 * back. Both colour conversions split the hue circle into six sectors of 60 degrees. The two bar
 * functions undo each other only when given the same overbright flag.
 */
#include "halcyx/gui/ColorConversions.h"
#include "halcyx/math/Conversion.h"

#include <algorithm>
#include <cmath>

namespace halcyx {

ColorVector hsvToRgb(float hue, float saturation, float value)
{
    if (saturation == 0.0f)
        return ColorVector(value, value, value);
    float h = hue * 360.0f;
    // A full turn is the same red as hue 0; larger hues also become 0 instead of wrapping round.
    if (h >= 360.0f)
        h = 0.0f;
    h /= 60.0f;
    const float fi = std::floor(h);
    // The position within the sector: hue 0.5 gives h = 3 and f = 0, so at full saturation and
    // value the result is (0, 1, 1).
    const float f = h - fi;
    const float p = (1.0f - saturation) * value;
    const float q = (1.0f - f * saturation) * value;
    const float t = (1.0f - (1.0f - f) * saturation) * value;
    // Sector outside 0..5 (a negative hue, or not a number) gives black.
    switch (toIntChecked(fi, -1, 6, -1)) {
    case 0:
        return ColorVector(value, t, p);
    case 1:
        return ColorVector(q, value, p);
    case 2:
        return ColorVector(p, value, t);
    case 3:
        return ColorVector(p, q, value);
    case 4:
        return ColorVector(t, p, value);
    case 5:
        return ColorVector(value, p, q);
    default:
        return ColorVector(0.0f, 0.0f, 0.0f);
    }
}

HsvColor rgbToHsv(const ColorVector& c)
{
    HsvColor out;
    const float v = std::max(c.r, std::max(c.g, c.b));
    const float m = std::min(c.r, std::min(c.g, c.b));
    out.value = v;
    out.saturation = v == 0.0f ? 0.0f : (v - m) / v;
    // Greys leave here with hue 0, since d would be 0 below.
    if (out.saturation == 0.0f)
        return out;
    const float d = v - m;
    float h;
    if (c.r == v)
        h = (c.g - c.b) / d;
    else if (c.g == v)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    // The sector sums above stay within -60..300 degrees, so one turn suffices.
    while (h < 0.0f)
        h += 360.0f;
    out.hue = h / 360.0f;
    return out;
}

namespace {
// The top quarter of an overbright bar holds values 1 to 2.5, the rest 0 to 1.
constexpr float kLowerShare = 0.75f; // 1 - 0.25
constexpr float kOverRange = 1.5f;   // 2.5 - 1
} // namespace

float fractionToValue(uint8_t overbright, float fraction)
{
    const float r = 1.0f - fraction;
    if (!overbright)
        return r;
    // Fraction 0 gives 6 * 0.25 + 1 = 2.5; fraction 0.25 gives exactly 1 through the lower branch.
    if (r > kLowerShare)
        return (kOverRange / 0.25f) * (r - kLowerShare) + 1.0f;
    return r / kLowerShare;
}

float valueToFraction(uint8_t overbright, float value)
{
    if (!overbright)
        return 1.0f - value;
    // Value 2.5 lands at fraction 0 and value 1 at 0.25, where both branches meet.
    if (value > 1.0f)
        return 1.0f - (kLowerShare + (value - 1.0f) * 0.25f / kOverRange);
    return 1.0f - kLowerShare * value;
}

} // namespace halcyx
