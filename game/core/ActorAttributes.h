#pragma once
// The four attribute blocks an actor keeps in a row: what it is (base), base
// with the starting values and the trait and perk rules (effective), what
// temporary effects add (modifiers) and what the rules read (final). Changes
// go to the base or modifiers block; effective and final are computed.
#include "game/core/Attributes.h"

namespace kyv {

class ActorAttributes {
public:
    // Four fresh blocks.
    ActorAttributes() = default;

    Attributes base;      // the actor's own ("Attributes" in its property list)
    Attributes effective; // computed
    Attributes modifiers; // the sum of active temporary effects ("Modifiers")
    Attributes final;     // computed; what the rules read
};

} // namespace kyv
