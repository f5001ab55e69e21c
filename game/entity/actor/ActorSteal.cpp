// Stealing, planting and the skill carried out once its target is in reach.
#include "game/entity/actor/Actor.h"

namespace kyv {

Reason Actor::stealOrPlant(EntityHandle /*target*/, EntityHandle /*item*/, int32_t /*count*/, bool /*plant*/)
{
    return Reason(Reason::CannotDoThat);
}

Reason Actor::applyPendingSkill()
{
    return Reason();
}

} // namespace kyv
