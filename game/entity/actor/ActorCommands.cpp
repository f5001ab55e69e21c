// The actor's command dispatcher: a game command carried out at its frame's tick.
#include "game/entity/actor/Actor.h"

namespace kyv {

void Actor::doCommand(const GameCommand& /*command*/) {}

Reason Actor::equipLooseItem(EntityHandle /*item*/, int32_t /*slot*/)
{
    return Reason();
}

} // namespace kyv
