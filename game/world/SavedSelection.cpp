/*
 * Remembers which squad members were selected and selects them again later. Restoring first looks
 * for a living unit, so when all have died the player's present selection stays.
 */
#include "game/world/SavedSelection.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/world/Player.h"

namespace kyv {

void SavedSelection::capture(const Player& player)
{
    units.clear();
    for (EntityHandle member : player.members)
        if (member.isValid() && member.get()->isSelected())
            units.push_back(member);
}

void SavedSelection::restore(Player& player)
{
    bool anyAlive = false;
    for (EntityHandle& unit : units)
        if (unit.get()->isAlive()) // a stale entry becomes null here
            anyAlive = true;
    if (!anyAlive)
        return;
    player.clearSelection();
    // One stamp is taken for the whole batch, so the restored units share it.
    const int32_t stamp = Player::selectionStamp();
    for (EntityHandle unit : units)
        if (unit.isValid() && unit.get()->isAlive())
            unit.get()->setSelected(true, stamp);
}

} // namespace kyv
