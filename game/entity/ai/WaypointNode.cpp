/*
 * Turns a WayPoint entity, or values the controller supplies, into a patrol node that holds its
 * own copy of the position and successors.
 */
#include "game/entity/ai/WaypointNode.h"

#include <utility>

#include "game/entity/Entity.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/text/TIStringStream.h"

namespace kyv {

WaypointNode::WaypointNode(EntityHandle point) : waypoint(point)
{
    Entity& entity = *point.get();
    position = entity.getPosition();
    std::vector<halcyx::WideString> tokens;
    halcyx::tokenize(entity.getNextWaypointList(), tokens);
    for (const halcyx::WideString& token : tokens) {
        // A token that is no number reads as the text stream reads it: 0.
        halcyx::TIStringStream in(token.toNarrow());
        int32_t value = 0;
        in.readInt(value);
        // Each token adds one entry, so tokens 3, x and 7 give 3, 0 and 7, and later successors
        // keep their places.
        next.push_back(in.failed() ? 0 : value);
    }
}

WaypointNode::WaypointNode(const halcyx::Vector3& at, const halcyx::Vector3& facing, std::vector<int32_t> successors)
    : direction(facing), position(at), next(std::move(successors))
{
}

} // namespace kyv
