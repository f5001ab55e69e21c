#pragma once
// Conversions between RGB colours and hue, saturation and value (all three
// 0 to 1, hue a full turn), and the mapping of a colour bar's rows to values.
#include <cstdint>

#include "halcyx/math/ColorVector.h"

namespace halcyx {

// Hue (0 to 1 for a full turn), saturation and value of a colour.
struct HsvColor {
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
};

// The RGB colour of hue, saturation and value; a negative hue gives black.
ColorVector hsvToRgb(float hue, float saturation, float value);
// Hue, saturation and value of an RGB colour; greys have hue and saturation 0.
HsvColor rgbToHsv(const ColorVector& colour);
// The bar fraction (0 top, 1 bottom) showing a value; overbright spans 0 to 2.5.
float valueToFraction(uint8_t overbright, float value);
// The value shown at a bar fraction (0 top, 1 bottom).
float fractionToValue(uint8_t overbright, float fraction);

} // namespace halcyx
