// Overwatch fire: a unit out of its turn shoots at a target that shows itself.
#include "game/core/Tables.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/BrainBody.h"

namespace kyv {

void BaseAI::overwatchFire()
{
    Entity& unit = body();
    if (!unit.isOverwatch())
        return;
    if (unit.getActionPointFraction() < 1.0f) {
        unit.setOverwatch(false);
        return;
    }
    EntityHandle item = unit.getActiveItem();
    BrainBody* ops = bodyOps();
    // The weapon must be a weapon, loaded, and nothing may speak against firing it.
    if (!item.get()->isWeapon() || ops == nullptr || !ops->isActiveWeaponLoaded() || !ops->mayFire())
        return;
    if (!chooseTarget())
        return;
    EntityHandle target = currentTarget;
    if (!target.get()->isAlive() || !unit.canSee(target))
        return;
    const AttackCheck chance = hitChance(target);
    if (chance.failureFlags != 0)
        return;
    const halcyx::WideString location = chooseAimedLocation(chance.chance);
    unit.requestAttack(target, Tables::bodyLocationIndex(location), false);
}

} // namespace kyv
