#pragma once
// One node of a controller's patrol table: where it is, the facing a unit
// takes there, the indexes of the nodes that may follow it and the WayPoint
// it was made from (null for the nodes a controller makes itself).
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class WaypointNode {
public:
    // A node of no waypoint at the origin, with no successors.
    WaypointNode() = default;
    // A node made from a WayPoint: its position and its successor list read as integers.
    explicit WaypointNode(EntityHandle point);
    // A node the controller makes: at a position, facing a direction, with successors.
    WaypointNode(const halcyx::Vector3& at, const halcyx::Vector3& facing, std::vector<int32_t> successors);

    halcyx::Vector3 direction; // the facing a unit takes here (stationary nodes)
    halcyx::Vector3 position;  // where the node is
    std::vector<int32_t> next; // indexes of the nodes that may follow (-1: none)
    EntityHandle waypoint;     // the WayPoint it was made from; null for a made node
};

} // namespace kyv
