#pragma once
// What the multiplayer screens share: their gui texts, button sizes, keys
// and the scaled row colours of their lists.
#include <algorithm>
#include <cstdint>

#include "common/Language.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"

namespace kyv::lobbygui {

// Button sizes.
constexpr int32_t bigButton = 0;
constexpr int32_t mediumButton = 1;
constexpr int32_t smallButton = 2;
// Key codes.
constexpr uint8_t keyReturn = 10;
constexpr uint8_t keyEscape = 11;

// The gui text of the key ("" when the table lacks it).
inline halcyx::WideString text(const char* key)
{
    return language.text(halcyx::WideString(key));
}

// The colour with each component times the factor, clamped to 0..1, opaque.
inline halcyx::Color32 scaled(const halcyx::ColorVector& colour, float factor)
{
    const halcyx::ColorVector c = colour * factor;
    return halcyx::ColorVector(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f))
        .toColor32();
}

} // namespace kyv::lobbygui
