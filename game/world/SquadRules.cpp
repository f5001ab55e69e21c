/*
 * Checks squads and single characters against the game options.
 */
#include "game/world/SquadRules.h"

#include <algorithm>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/Tables.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/MultiplayerItemTable.h"

namespace kyv::squad {

int32_t memberLimit(const GameOptions& options)
{
    // The clamp keeps at least one member: a setting of 0 allows 1, and large settings stop at the
    // slot count.
    return std::clamp(options.maxSquadMembers, 1, kMaxSlots);
}

bool sizeAllowed(size_t count, const GameOptions& options)
{
    return count <= static_cast<size_t>(memberLimit(options));
}

int32_t characterCost(Entity& unit)
{
    // The price is per head: a recruit cost of 50 and a quantity of 3 make 150.
    return Tables::recruitCost(unit.getValueBase()) * unit.getQuantity();
}

bool affordable(int32_t cost, const GameOptions& options)
{
    return cost <= options.gamePoints;
}

bool carriesUnlistedItem(Entity& unit)
{
    // Hand slots and the item list are searched separately; empty slots give invalid handles and
    // are passed over.
    for (int32_t slot = 0; slot < static_cast<int32_t>(CharacterHandSlots); ++slot) {
        EntityHandle item = unit.placeItem(slot);
        if (item.isValid() && !isMultiplayerItem(item))
            return true;
    }
    std::vector<EntityHandle> items;
    unit.listItems(items);
    for (EntityHandle& item : items)
        if (item.isValid() && !isMultiplayerItem(item))
            return true;
    return false;
}

bool characterAllowed(Entity& unit, const GameOptions& options)
{
    // Judges one character alone against the full points, not the squad's sum.
    return affordable(characterCost(unit), options) && !carriesUnlistedItem(unit);
}

} // namespace kyv::squad
