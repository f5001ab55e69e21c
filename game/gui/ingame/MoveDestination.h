#pragma once
// The floor point under the cursor that a ground click sends the selection
// to: the front-most floor, or the floor nearest the selected actor's feet,
// and the far end of a stair run or a ladder when one is clicked. Works on
// the pick list of the last map draw (back first, front last) and asks the
// map for the tiles around a stair or ladder through a small interface.
#include <cstdint>
#include <vector>

#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/math/Point.h"

namespace kyv {

class MoveDestination {
public:
    // Tile kinds of the pick list.
    static constexpr int32_t KindWall = 0;
    static constexpr int32_t KindFloor = 1;
    static constexpr int32_t KindObject = 2;
    static constexpr int32_t KindStair = 3;
    static constexpr int32_t KindRoof = 4;
    // The map object flag of a ladder part.
    static constexpr uint16_t kLadderFlag = 0x0010;
    // How far from the actor's feet a floor may lie to be chosen (map units).
    static constexpr int32_t kNearestReach = 256;
    // At most this many stair tiles are walked in one run or one widening.
    static constexpr int32_t kStairWalkCap = 256;
    // The message of a ladder whose other parts are not found.
    static constexpr const char* kLadderError = "Error: Couldn't find ladder tile";

    // One map object under the cursor or found by a search.
    struct Tile {
        bool isTile = true;       // false for an entity (skipped by every walk)
        int32_t kind = KindWall;  // tile kind
        halcyx::IntegerBox box{}; // map units, y up
        uint16_t flags = 0;       // map object flags
        int32_t serial = 0;       // the object's identity
        bool isLadder() const { return (flags & kLadderFlag) != 0; }
    };
    // What the choice asks of the map.
    class Map {
    public:
        virtual ~Map() = default;
        // Every tile touching the (normalised) box, in the search's result order.
        virtual std::vector<Tile> collide(const halcyx::IntegerBox& box) = 0;
        // Every tile with one of the flags touching the (normalised) box, in result order.
        virtual std::vector<Tile> flagged(const halcyx::IntegerBox& box, uint16_t mask) = 0;
        // The map position under the window point on the plane at the height (map units).
        virtual halcyx::Integer3 unproject(const halcyx::Point& point, int32_t height) = 0;
        // Shows a game message.
        virtual void message(const char* text) = 0;
    };
    // The selected actor: its position (world units) and map box; absent when none.
    struct Actor {
        bool valid = false;
        halcyx::Vector3 position;
        halcyx::IntegerBox box{};
    };

    // The sentinel for no floor: (-1, -1, -1).
    static halcyx::Vector3 noPoint() { return halcyx::Vector3(-1.0f, -1.0f, -1.0f); }
    static bool isNoPoint(const halcyx::Vector3& point) { return point == noPoint(); }

    MoveDestination(Map& map, const std::vector<Tile>& pickList, const Actor& actor)
        : map_(map), pickList_(pickList), actor_(actor)
    {
    }

    // The front-most floor, roof, stair end or ladder exit under the point; no point when none.
    halcyx::Vector3 pickFloorPoint(const halcyx::Point& point);
    // The floor under the point nearest the actor's feet (within 256 map units); no point when none.
    halcyx::Vector3 pickFloorNearActor(const halcyx::Point& point);
    // The stair end or ladder exit when the front-most object is a stair or ladder tile.
    bool pickClimbTarget(const halcyx::Point& point, halcyx::Vector3& target);
    // +1 or -1 when the front-most object is a stair or ladder tile at or above / below the actor; else 0.
    int32_t stairDirection() const;
    // Widens the box across the stair of the tile (every stair tile of the same bottom next to it).
    void growStairBox(const Tile& tile, halcyx::IntegerBox& box);
    // The top centre of the last stair tile of the run from the tile, up or down as clicked.
    halcyx::Vector3 stairEnd(const Tile& tile, const halcyx::Vector3& clicked);
    // Where the actor steps off the ladder of the tile, up or down as clicked; the clicked point when lost.
    halcyx::Vector3 ladderExit(const Tile& tile, const halcyx::Vector3& clicked);

    // The box with its corners in order.
    static halcyx::IntegerBox normalised(const halcyx::IntegerBox& box);

private:
    // The window point on the plane at the height, in world units.
    halcyx::Vector3 unprojectWorld(const halcyx::Point& point, int32_t height);
    // The stair end or ladder exit of a stair or ladder tile; false for other objects.
    bool climbFrom(const Tile& tile, const halcyx::Point& point, halcyx::Vector3& target);

    Map& map_;
    const std::vector<Tile>& pickList_;
    Actor actor_;
};

} // namespace kyv
