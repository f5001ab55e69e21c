/*
 * Keeps one shared current source that each object saves and restores, so nested relays must end
 * in reverse order.
 */
#include "game/entity/usable/UseRelay.h"

namespace kyv {

EntityHandle UseRelay::current_;

UseRelay::UseRelay(EntityHandle source) : previous_(current_)
{
    current_ = source;
}

UseRelay::~UseRelay()
{
    current_ = previous_;
}

bool UseRelay::isUnderWay()
{
    return !current_.isNull();
}

bool UseRelay::isRelayFrom(EntityHandle second)
{
    return !current_.isNull() && second == current_;
}

} // namespace kyv
