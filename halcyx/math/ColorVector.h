#pragma once
// A colour as three floats r, g, b, nominally 0 to 1 each (over-bright
// values occur), with the named colours, colour arithmetic and text form.
#include "halcyx/math/Color32.h"

namespace halcyx {

class TIStream;
class TOStream;

struct ColorVector {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr ColorVector() = default;
    // Builds one from r, g and b.
    constexpr ColorVector(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    // Component-wise sum, difference and product.
    ColorVector operator+(const ColorVector& c) const { return ColorVector(r + c.r, g + c.g, b + c.b); }
    ColorVector operator-(const ColorVector& c) const { return ColorVector(r - c.r, g - c.g, b - c.b); }
    ColorVector operator*(const ColorVector& c) const { return ColorVector(r * c.r, g * c.g, b * c.b); }
    // Scaled by a factor.
    ColorVector operator*(float f) const { return ColorVector(r * f, g * f, b * f); }
    ColorVector& operator+=(const ColorVector& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        return *this;
    }
    ColorVector& operator*=(float f)
    {
        r *= f;
        g *= f;
        b *= f;
        return *this;
    }
    // Exact equality of all three components.
    bool operator==(const ColorVector& c) const { return r == c.r && g == c.g && b == c.b; }

    // Multiplied by 1 + f (f >= 0) or 1 / (1 - f) (f < 0), then normalizeRange.
    ColorVector brighten(float f) const;
    // Brought into 0..1; the excess of over-bright channels lightens the others.
    ColorVector normalizeRange() const;
    // Each channel times 255, cut toward zero and limited to 0..255; alpha 255.
    Color32 toColor32() const;

    // Named colours.
    static const ColorVector black;   // 0, 0, 0
    static const ColorVector white;   // 1, 1, 1
    static const ColorVector grey;    // 0.5, 0.5, 0.5
    static const ColorVector red;     // 1, 0, 0
    static const ColorVector green;   // 0, 1, 0
    static const ColorVector blue;    // 0, 0, 1
    static const ColorVector yellow;  // 1, 1, 0
    static const ColorVector cyan;    // 0, 1, 1
    static const ColorVector magenta; // 1, 0, 1
};

inline constexpr ColorVector ColorVector::black = ColorVector(0.0f, 0.0f, 0.0f);
inline constexpr ColorVector ColorVector::white = ColorVector(1.0f, 1.0f, 1.0f);
inline constexpr ColorVector ColorVector::grey = ColorVector(0.5f, 0.5f, 0.5f);
inline constexpr ColorVector ColorVector::red = ColorVector(1.0f, 0.0f, 0.0f);
inline constexpr ColorVector ColorVector::green = ColorVector(0.0f, 1.0f, 0.0f);
inline constexpr ColorVector ColorVector::blue = ColorVector(0.0f, 0.0f, 1.0f);
inline constexpr ColorVector ColorVector::yellow = ColorVector(1.0f, 1.0f, 0.0f);
inline constexpr ColorVector ColorVector::cyan = ColorVector(0.0f, 1.0f, 1.0f);
inline constexpr ColorVector ColorVector::magenta = ColorVector(1.0f, 0.0f, 1.0f);

// Reads "ColorVector( r, g, b )" (floats as they are) or "Color( r, g, b )"
// (integers x 1/255); the word must start at the stream's position. Any other
// word, or wrong punctuation, sets the fail state.
TIStream& readColorVector(TIStream& in, ColorVector& colour);
// Writes "ColorVector( r, g, b )" in the stream's float notation.
TOStream& writeColorVector(TOStream& out, const ColorVector& colour);

} // namespace halcyx
