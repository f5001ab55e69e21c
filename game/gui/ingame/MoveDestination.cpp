/*
 * Turns a clicked window point into the world point to walk to. The pickers read the pick list
 * from its back, where the front-most object is, and unproject the point onto the height of the
 * tile they settle on. For stairs and ladders, stairEnd and ladderExit ask the map for
 * neighbouring tiles and work out where the climb ends. Boxes are in map units and returned points
 * in world units. The map and the pick list are held by reference and must outlive the object,
 * while the actor is copied.
 */
#include "game/gui/ingame/MoveDestination.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// Four map units make one world unit: a tile top at y 12 is 3.0 in the world.
constexpr float kWorldPerMap = 0.25f;

// growStairBox takes an all-zero box to mean that nothing has been gathered yet.
bool isZeroBox(const halcyx::IntegerBox& box)
{
    return box.minimum.x == 0 && box.minimum.y == 0 && box.minimum.z == 0 && box.maximum.x == 0 && box.maximum.y == 0 &&
        box.maximum.z == 0;
}

bool sameBox(const halcyx::IntegerBox& a, const halcyx::IntegerBox& b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum;
}

// The corner of the smaller and of the larger components of two points.
halcyx::Integer3 lowerCorner(const halcyx::Integer3& a, const halcyx::Integer3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

halcyx::Integer3 upperCorner(const halcyx::Integer3& a, const halcyx::Integer3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

halcyx::IntegerBox unite(const halcyx::IntegerBox& a, const halcyx::IntegerBox& b)
{
    return {lowerCorner(a.minimum, b.minimum), upperCorner(a.maximum, b.maximum)};
}

// True when the tile reaches outside the box on any side.
bool reachesOutside(const halcyx::IntegerBox& tile, const halcyx::IntegerBox& box)
{
    // Sharing an edge does not count as reaching outside, so a tile that exactly fills the box
    // gives false.
    return tile.minimum.x < box.minimum.x || tile.maximum.x > box.maximum.x || tile.minimum.y < box.minimum.y ||
        tile.maximum.y > box.maximum.y || tile.minimum.z < box.minimum.z || tile.maximum.z > box.maximum.z;
}

} // namespace

halcyx::IntegerBox MoveDestination::normalised(const halcyx::IntegerBox& box)
{
    return {lowerCorner(box.minimum, box.maximum), upperCorner(box.minimum, box.maximum)};
}

halcyx::Vector3 MoveDestination::unprojectWorld(const halcyx::Point& point, int32_t height)
{
    const halcyx::Integer3 at = map_.unproject(point, height);
    return halcyx::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)) * kWorldPerMap;
}

bool MoveDestination::climbFrom(const Tile& tile, const halcyx::Point& point, halcyx::Vector3& target)
{
    // The point is taken at half the tile's height, and that height then decides between up and
    // down. A tile from y 4 to 12 gives 8, or 2.0 in the world: an actor at 1.0 goes up, one at
    // 3.0 goes down.
    const int32_t middle = (tile.box.minimum.y + tile.box.maximum.y) / 2;
    // Stairs are tested first, so a stair tile that also carries the ladder flag is walked as a
    // stair.
    if (tile.kind == KindStair) {
        target = stairEnd(tile, unprojectWorld(point, middle));
        return true;
    }
    if (tile.isLadder()) {
        target = ladderExit(tile, unprojectWorld(point, middle));
        return true;
    }
    return false;
}

halcyx::Vector3 MoveDestination::pickFloorPoint(const halcyx::Point& point)
{
    // Walls and plain objects are passed over rather than ending the search, so a floor behind
    // them can still be picked.
    for (auto entry = pickList_.rbegin(); entry != pickList_.rend(); ++entry) {
        if (!entry->isTile)
            continue;
        if (entry->kind == KindFloor || entry->kind == KindRoof)
            return unprojectWorld(point, entry->box.maximum.y);
        halcyx::Vector3 target;
        if (climbFrom(*entry, point, target))
            return target;
    }
    return noPoint();
}

halcyx::Vector3 MoveDestination::pickFloorNearActor(const halcyx::Point& point)
{
    const int32_t reference = actor_.box.minimum.y;
    int32_t best = kNearestReach;
    const Tile* chosen = nullptr;
    for (auto entry = pickList_.rbegin(); entry != pickList_.rend(); ++entry) {
        if (!entry->isTile)
            continue;
        int32_t height = 0;
        if (entry->kind == KindFloor || entry->kind == KindRoof || entry->kind == KindStair) {
            height = entry->box.maximum.y;
        } else if (entry->isLadder()) {
            const int32_t middle = (entry->box.minimum.y + entry->box.maximum.y) / 2;
            const halcyx::Vector3 exit = ladderExit(*entry, unprojectWorld(point, middle));
            // ladderExit answers in world units; times 4 brings the height back to map units for
            // the comparison with the actor's feet.
            height = halcyx::toIntChecked(exit.y * 4.0f);
        } else {
            continue;
        }
        const int32_t distance = std::abs(height - reference);
        // The strict comparison lets the tile nearer the front win a tie, and leaves out a floor
        // exactly 256 units away while one at 255 still counts.
        if (distance < best) {
            best = distance;
            chosen = &*entry;
        }
    }
    if (chosen == nullptr)
        return noPoint();
    return unprojectWorld(point, chosen->box.maximum.y);
}

bool MoveDestination::pickClimbTarget(const halcyx::Point& point, halcyx::Vector3& target)
{
    // Only the front-most object counts here: an entity or a wall standing before the stair means
    // no climb.
    if (pickList_.empty() || !pickList_.back().isTile)
        return false;
    return climbFrom(pickList_.back(), point, target);
}

int32_t MoveDestination::stairDirection() const
{
    if (!actor_.valid || pickList_.empty())
        return 0;
    const Tile& front = pickList_.back();
    if (!front.isTile || (front.kind != KindStair && !front.isLadder()))
        return 0;
    // The tile's bottom decides, and equal height counts as up. A bottom at map y 8 is 2.0: an
    // actor at 2.0 gives 1, one at 2.5 gives -1.
    return static_cast<float>(front.box.minimum.y) * kWorldPerMap >= actor_.position.y ? 1 : -1;
}

void MoveDestination::growStairBox(const Tile& tile, halcyx::IntegerBox& box)
{
    // Holds the box of the pass before. Candidates lying wholly within it are ignored, which lets
    // the loop end once no stair tile sticks out.
    halcyx::IntegerBox previous{};
    Tile current = tile;
    const int32_t bottom = tile.box.minimum.y;
    // Each pass takes in the stair tiles beside the box; the cap ends a map that keeps offering more.
    for (int32_t pass = 0; pass < kStairWalkCap; ++pass) {
        box = isZeroBox(box) ? current.box : unite(box, current.box);
        // One unit more on each side in x and z makes the search touch the tiles next door. The
        // height is left alone, and the margin adds up over the passes.
        box.minimum.x -= 1;
        box.minimum.z -= 1;
        box.maximum.x += 1;
        box.maximum.z += 1;
        const Tile* next = nullptr;
        const std::vector<Tile> found = map_.collide(normalised(box));
        // There is no break, so the last fitting tile in the search order is the one carried on.
        for (const Tile& candidate : found) {
            if (candidate.isTile && candidate.kind == KindStair && candidate.box.minimum.y == bottom &&
                reachesOutside(candidate.box, previous))
                next = &candidate;
        }
        previous = box;
        if (next == nullptr)
            return;
        // A copy is needed, since next points into found, which is gone after this pass.
        current = *next;
    }
}

halcyx::Vector3 MoveDestination::stairEnd(const Tile& tile, const halcyx::Vector3& clicked)
{
    // A click level with the actor counts as up.
    const int32_t direction = clicked.y >= actor_.position.y ? 1 : -1;
    halcyx::IntegerBox box = tile.box;
    Tile current = tile;
    std::vector<int32_t> visited{tile.serial};
    // Walks from stair tile to stair tile up or down the run. A tile met before is never
    // taken again, a step that leaves the box as it was ends the walk, and so does the cap.
    for (int32_t step = 0; step < kStairWalkCap; ++step) {
        const halcyx::IntegerBox before = box;
        // Widening first covers the full breadth of this step; the shift by one unit up or down
        // then makes the box touch the next one. A box from y 4 to 5 going up searches 5 to 6.
        growStairBox(current, box);
        box.minimum.y += direction;
        box.maximum.y += direction;
        box = normalised(box);
        const std::vector<Tile> found = map_.collide(box);
        const Tile* next = nullptr;
        for (const Tile& candidate : found) {
            if (candidate.isTile && candidate.kind == KindStair &&
                std::find(visited.begin(), visited.end(), candidate.serial) == visited.end()) {
                next = &candidate;
                break;
            }
        }
        if (next == nullptr || sameBox(next->box, before))
            break;
        current = *next;
        // Starts again from the new tile alone, so the widening of the earlier steps does not pile
        // up along the run.
        box = current.box;
        visited.push_back(current.serial);
    }
    // If no further stair was found, current is still the clicked tile and its own top centre is
    // returned. A box from x 8 to 12 with its top at y 6 gives x 2.5 and y 1.5.
    const halcyx::IntegerBox& top = current.box;
    return halcyx::Vector3(static_cast<float>((top.minimum.x + top.maximum.x) / 2), static_cast<float>(top.maximum.y),
                           static_cast<float>((top.minimum.z + top.maximum.z) / 2)) *
        kWorldPerMap;
}

halcyx::Vector3 MoveDestination::ladderExit(const Tile& tile, const halcyx::Vector3& clicked)
{
    // Unlike in stairEnd, a click level with the actor counts as down.
    const bool up = clicked.y > actor_.position.y;
    const int32_t width = actor_.box.maximum.x - actor_.box.minimum.x;
    const int32_t height = actor_.box.maximum.y - actor_.box.minimum.y;
    const int32_t depth = actor_.box.maximum.z - actor_.box.minimum.z;
    // The actor steps off across the ladder's thin side: a ladder 1 unit in x and 4 in z is left
    // along x.
    const bool alongX = (tile.box.maximum.x - tile.box.minimum.x) < (tile.box.maximum.z - tile.box.minimum.z);
    halcyx::IntegerBox search;
    search.minimum = halcyx::Integer3(tile.box.minimum.x, tile.box.minimum.y - 12, tile.box.minimum.z);
    search.maximum =
        halcyx::Integer3(tile.box.maximum.x + width, tile.box.maximum.y + height + 12, tile.box.maximum.z + depth);
    const std::vector<Tile> found = map_.flagged(normalised(search), kLadderFlag);
    bool any = false;
    // Starting at the opposite extreme lets the first part set the level; it ends as the highest
    // top going up or the lowest bottom going down.
    int32_t level = up ? INT_MIN : INT_MAX;
    for (const Tile& part : found) {
        if (up && part.box.maximum.y > level) {
            level = part.box.maximum.y;
            any = true;
        } else if (!up && part.box.minimum.y < level) {
            level = part.box.minimum.y;
            any = true;
        }
    }
    if (!any) {
        map_.message(kLadderError);
        return clicked;
    }
    // Three times the actor's own extent along that axis, towards larger coordinates going up and
    // smaller going down. A width of 2 map units gives 3 * 2 * 0.25 = 1.5 world units.
    const float step = static_cast<float>(3 * (alongX ? width : depth)) * (up ? 1.0f : -1.0f) * kWorldPerMap;
    halcyx::Vector3 exit(clicked.x, static_cast<float>(level) * kWorldPerMap, clicked.z);
    if (alongX)
        exit.x += step;
    else
        exit.z += step;
    return exit;
}

} // namespace kyv
