#pragma once
// Which units of which sides are near a point: every qualifying unit closer
// than a radius, and the nearest qualifying unit whatever the radius. The
// query runs when the object is made; its results are read afterwards.
#include <cstdint>
#include <limits>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class NearestUnitSearch {
public:
    // Which players' units qualify, seen from the observer.
    enum Relation : int32_t {
        Enemies = 0, // alignment below 0
        Team = 1,    // players on the observer's team
        Own = 2,     // the observer's own player
        Friends = 3, // alignment above 0
        Everyone = 4,
        NotFriends = 5, // alignment 0 or below
    };

    // Runs the query over every player of the current world (radius 0: every qualifying unit is in range).
    // Without wantNearest (and with a radius) only the units in range are looked at, and nearest
    // stays null: a caller that reads only inRange pays no placement and life tests for far units.
    NearestUnitSearch(EntityHandle observer, const halcyx::Vector3& position, float radius, bool livingOnly,
                      int32_t relation, bool wantNearest = true);

    std::vector<EntityHandle> inRange; // qualifying units closer than the radius, in the order found
    EntityHandle nearest;              // the nearest qualifying unit; null when none
    float radiusSquared = 0.0f;
    halcyx::Vector3 position; // where distances are measured from
    uint16_t observerTeam = 0;
    int32_t observerPlayer = 0;
    float bestDistanceSquared = std::numeric_limits<float>::max();
    uint8_t livingOnly = 0;
    uint8_t observerIsHuman = 0;
    uint8_t inRangeOnly = 0;
    EntityHandle observer;

private:
    // Measures one unit and keeps it as nearest and in range as it qualifies.
    void measure(EntityHandle unit);
    // The same for a unit whose squared distance is already known.
    void consider(EntityHandle unit, float distance);
};

} // namespace kyv
