#pragma once
// The four fixed palettes of sprite tints: team colours that mark a player's
// characters, the skin and hair colours offered when a character is made or
// recoloured, and the colours of randomly spawned encounter squads. Filled
// at program start and constant afterwards; users copy entries by value.
#include <cstdint>
#include <vector>

#include "halcyx/render/RenderInfo.h"

namespace kyv {

// A tint from colour bytes 0..255 and two weights in percent (the segment picker's two sliders).
halcyx::SpriteTint makeTintPreset(int32_t r, int32_t g, int32_t b, int32_t weight1, int32_t weight2);

// 16 team colours, indexed by a player's colour index & 15.
extern const std::vector<halcyx::SpriteTint> teamTintPresets;
// 8 skin tones.
extern const std::vector<halcyx::SpriteTint> skinTintPresets;
// 9 hair colours.
extern const std::vector<halcyx::SpriteTint> hairTintPresets;
// 8 encounter squad colours, indexed by a value & 7.
extern const std::vector<halcyx::SpriteTint> encounterTintPresets;

// The team colour of a player's colour index (wrapping every 16).
const halcyx::SpriteTint& teamTintPreset(int32_t colourIndex);
// The encounter colour of a value (wrapping every 8).
const halcyx::SpriteTint& encounterTintPreset(int32_t value);

} // namespace kyv
