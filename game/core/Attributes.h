#pragma once
// A character's attribute block; so far its primary statistics and the two
// derived values the turn order reads, the other records of the block come
// with the character rules, which also derive those two.
#include <cstdint>

#include "game/core/Stats.h"

namespace kyv {

class Attributes {
public:
    // Every value 0.
    Attributes() = default;

    Stats stats;                 // primary statistics
    int32_t sequence = 0;        // the derived Sequence statistic: who acts first in combat
    int32_t maxActionPoints = 0; // the action points of a full turn
};

} // namespace kyv
