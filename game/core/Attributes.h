#pragma once
// A character's attribute block; so far its primary statistics, the other
// records of the block come with the character rules.
#include "game/core/Stats.h"

namespace kyv {

class Attributes {
public:
    // Every value 0.
    Attributes() = default;

    Stats stats; // primary statistics
};

} // namespace kyv
