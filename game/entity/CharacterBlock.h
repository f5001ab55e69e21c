#pragma once
// A unit's character as a player captured it at the start of a multiplayer
// mission: its change list, kept by value. Applying the block rewrites the
// unit's character from the list (the unit's own checked replay); its items
// and position stay as they are.
#include "game/core/AttributeChanges.h"

namespace kyv {

class Entity;

class CharacterBlock {
public:
    // An empty block.
    CharacterBlock() = default;
    // The block of a unit: a copy of its change list (empty for a unit without one).
    static CharacterBlock capture(Entity& unit);
    // Rewrites the unit's character from the block, keeping its items and position; false when refused.
    bool applyTo(Entity& unit) const;
    // Empties the kept change records.
    void clearValues() { changes.clearRecords(); }

    AttributeChanges changes; // the unit's change list
};

} // namespace kyv
