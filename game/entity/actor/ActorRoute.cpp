// The actor's route and its place in the actor's stored records: a flag
// byte, then the route's own record when the flag is 1.
#include "game/entity/actor/Actor.h"
#include "game/path/PathPlanner.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

void Actor::setRoute(std::unique_ptr<PathPlanner> route)
{
    route_ = std::move(route);
}

void Actor::writeRouteRecord(halcyx::BOStream& out) const
{
    // A search still running is not stored: its search state cannot be taken up again.
    const bool stored = route_ != nullptr && route_->finished;
    out.writeByte(stored ? 1 : 0);
    if (stored)
        route_->writePath(out);
}

std::unique_ptr<PathPlanner> Actor::readRouteRecord(halcyx::BIStream& in, bool& hasRoute)
{
    hasRoute = in.readByte() != 0;
    if (in.failed() || !hasRoute)
        return nullptr;
    const halcyx::Integer3 size(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y,
                                box.maximum.z - box.minimum.z);
    // The record carries the unit size and the ladder choice itself.
    auto route = std::make_unique<PathPlanner>(size, this, false);
    if (!route->readPath(in)) {
        in.addState(halcyx::Stream::Fail);
        return nullptr;
    }
    return route;
}

void Actor::writeSearchRecord(halcyx::BOStream& out) const
{
    // The route flag's record leaves out a search still running; a saved game takes it up where it stood.
    const bool searching = route_ != nullptr && !route_->finished;
    out.writeByte(searching ? 1 : 0);
    if (!searching)
        return;
    route_->writePath(out);
    route_->writeSearch(out);
}

std::unique_ptr<PathPlanner> Actor::readSearchRecord(halcyx::BIStream& in)
{
    const bool searching = in.readByte() != 0;
    if (in.failed() || !searching)
        return nullptr;
    const halcyx::Integer3 size(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y,
                                box.maximum.z - box.minimum.z);
    auto route = std::make_unique<PathPlanner>(size, this, false);
    if (!route->readPath(in) || !route->readSearch(in)) {
        in.addState(halcyx::Stream::Fail);
        return nullptr;
    }
    return route;
}

} // namespace kyv
