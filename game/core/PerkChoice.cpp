/*
 * Copies the block's ranks into the Perks base at construction, but judges availability on the
 * referenced block as it stands at each call.
 */
#include "game/core/PerkChoice.h"

#include "game/core/Attributes.h"
#include "game/core/PerkTable.h"

namespace kyv {

PerkChoice::PerkChoice(const Attributes& finalBlock) : Perks(finalBlock.perks), finalBlock_(finalBlock)
{
}

bool PerkChoice::isAvailable(int32_t index, int32_t level) const
{
    return isPerkAvailable(finalBlock_, index, level);
}

} // namespace kyv
