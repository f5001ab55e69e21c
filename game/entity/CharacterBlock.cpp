/*
 * Copies a unit's change list by value into a block, and applies a block through the receiving
 * unit's own applyCharacter.
 */
#include "game/entity/CharacterBlock.h"

#include "game/entity/Entity.h"

namespace kyv {

CharacterBlock CharacterBlock::capture(Entity& unit)
{
    CharacterBlock block;
    if (const AttributeChanges* changes = unit.getAttributeChanges())
        block.changes = *changes;
    return block;
}

bool CharacterBlock::applyTo(Entity& unit) const
{
    return unit.applyCharacter(*this, true, true);
}

} // namespace kyv
