#pragma once
// The preset tints of the sprite parts that players and tools choose from:
// skin tones, hair colours and team colours.
#include <vector>

#include "halcyx/render/RenderInfo.h"

namespace kyv {

struct TintPresets {
    std::vector<halcyx::SpriteTint> skin;       // 8 skin tones
    std::vector<halcyx::SpriteTint> hair;       // 9 hair colours
    std::vector<halcyx::SpriteTint> teamColors; // 8 team colours
};

// The preset tables, filled at program start.
extern const TintPresets tintPresets;

} // namespace kyv
