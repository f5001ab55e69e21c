// The small acts of a brain: the actions at waypoints, doors, postures for
// shooting, sneaking and burrowing, stepping aside for vehicles, and the
// nearest alarm and friend.
#include <algorithm>

#include "game/core/Attributes.h"
#include "game/core/CharacterSprite.h"
#include "game/core/Skills.h"
#include "game/entity/BrainBody.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/Controller.h"
#include "game/world/NearestUnitSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

constexpr const char* actionSource = "game/entity/ai/base_ai_util";
constexpr float actionDegreesPerRadian = 57.29578f;
// The map flag bit of objects that never block (passed over by the door and blocking rules).
constexpr uint16_t actionPassable = 0x0001;

// The mean half-width of the box on the ground plane, in world units: a quarter of the x and z
// extents added together, then divided by the 4 map steps per world unit that entitiesAround also
// uses, which makes 0.0625. A box 4 by 4 steps wide gives 8 * 0.0625 = 0.5. Height plays no part.
float actionFootprint(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z)) * 0.0625f;
}

// Centre distance, height included, less both footprints. Overlapping bodies would give zero or
// less, so the result is held at 0.001 and stays positive.
float actionEdgeDistance(Entity& a, Entity& b)
{
    const float gap = (a.getPosition() - b.getPosition()).length() - actionFootprint(a) - actionFootprint(b);
    return std::max(gap, 0.001f);
}

// The entities within the radius of the body's position, in the map's walk order.
std::vector<EntityHandle> entitiesAround(Entity& body, float radius, bool widenTop)
{
    std::vector<EntityHandle> found;
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return found;
    const Vector3 at = body.getPosition();
    // The search box is in map steps, four to a world unit. With the body at x = 10 and a radius
    // of 3 it runs from 28 to 52, or to 53 when the top is widened by a step. The centre and
    // radius set below stay in world units.
    const halcyx::Integer3 low(halcyx::toIntChecked((at.x - radius) * 4.0f),
                               halcyx::toIntChecked((at.y - radius) * 4.0f),
                               halcyx::toIntChecked((at.z - radius) * 4.0f));
    const halcyx::Integer3 high(halcyx::toIntChecked((at.x + radius) * 4.0f) + (widenTop ? 1 : 0),
                                halcyx::toIntChecked((at.y + radius) * 4.0f) + (widenTop ? 1 : 0),
                                halcyx::toIntChecked((at.z + radius) * 4.0f) + (widenTop ? 1 : 0));
    halcyx::SphereSearch search(low, high, nullptr);
    search.centre = at;
    search.radius = radius;
    world->entityMap().runSearch(search);
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    return found;
}

// Turns the body to look along the direction.
void faceAlong(Entity& body, const Vector3& direction)
{
    body.orientation.setDirection(direction);
    body.updateFacing();
}

} // namespace

// ---- Waypoint actions

void BaseAI::performWaypointAction(bool arrival)
{
    Entity& unit = body();
    Controller* squadController = Controller::fromHandle(controller);
    if (squadController == nullptr)
        return;
    // The turn on arrival comes before the action is looked at, so a node without an action, or
    // one reached by a busy unit, still sets the facing.
    if (arrival) {
        Vector3 facing;
        squadController->getMemberFacing(facing, attached_);
        faceAlong(unit, facing);
    }
    const WideString action = squadController->getMemberAction(attached_);
    if (action.isEmpty())
        return;
    if (!unit.isIdle())
        return;
    // While the unit waits at the node, the action runs again only if the controller marks it as
    // repeating; on arrival it runs regardless.
    if (!arrival && !squadController->getMemberRepeatAction(attached_))
        return;
    BrainBody* ops = bodyOps();
    if (action.compare(WideString("Look Around")) == 0) {
        halcyx::Random& random = BrainWorld::current().worldRandom();
        const float dx = random.range(-1.0f, 1.0f);
        const float dz = random.range(-1.0f, 1.0f);
        // Two zero draws give no direction to normalise, so the unit keeps its facing.
        if (dx != 0.0f || dz != 0.0f)
            faceAlong(unit, Vector3(dx, 0.0f, dz).normalized());
    } else if (action.compare(WideString("Magic Low")) == 0 || action.compare(WideString("Magic High")) == 0) {
        const bool low = action.compare(WideString("Magic Low")) == 0;
        // Low and high differ only for a standing unit; in other postures both actions end in the
        // same "Magic" posture.
        if (ops != nullptr)
            ops->setPosture(WideString(unit.isStanding() ? (low ? "Magiclow" : "Magichigh") : "Magic"), WideString());
    } else if (action.compare(WideString("Punch")) == 0) {
        if (!unit.isStanding())
            return;
        if (ops != nullptr)
            ops->clearAttack();
        unit.setSequence(WideString("StandAttackUnarmedOne"));
    } else if (action.compare(WideString("Open Door")) == 0 || action.compare(WideString("Close Door")) == 0) {
        const bool open = action.compare(WideString("Open Door")) == 0;
        EntityHandle door = findNearbyDoor();
        // Without a door no use is ordered: the body would refuse the null entity anyway.
        if (door.isNull()) {
            halcyx::reportErrorAt(halcyx::warningChannel, actionSource, open ? 776 : 787,
                                  open ? "AI Couldnt find door to open" : "AI Couldnt find door to close");
            return;
        }
        Entity& entity = *door.get();
        // A door already in the wanted state is left alone. The lock counts only for opening: a
        // locked door ends "Open Door" here, while "Close Door" asks only whether it is closed.
        if (open ? (entity.isOpen() || entity.isLocked()) : entity.isClosed())
            return;
        if (ops != nullptr)
            ops->useEntity(EntityHandle(), door, false);
    } else if (action.compare(WideString("None")) != 0) {
        halcyx::reportErrorAt(halcyx::warningChannel, actionSource, 796, "Could not find AI Action: %s",
                              action.toUtf8().c_str());
    }
}

// ---- Doors and blocking

EntityHandle BaseAI::findNearbyDoor()
{
    // Takes the first door in the map's walk order, which need not be the nearest one.
    for (EntityHandle found : entitiesAround(body(), 3.0f, true)) {
        Entity& entity = *found.get();
        if ((entity.flags & actionPassable) == 0 && entity.isDoor())
            return found;
    }
    return EntityHandle();
}

bool BaseAI::handleBlockingObject(EntityHandle blocker)
{
    Entity& entity = *blocker.get();
    if ((entity.flags & actionPassable) != 0)
        return false;
    // Remembered before the door tests, so blockObject names the blocker even when false is
    // returned. A passable blocker returns earlier and leaves the old value.
    blockObject = blocker;
    BrainBody* ops = bodyOps();
    Entity& unit = body();
    if (ops == nullptr || !entity.isDoor() || !entity.isClosed() || !ops->isWithinReach(blocker) || entity.isLocked() ||
        !spriteSupportsStance(unit.itemType(), WideString("Magic")))
        return false;
    // The move is stopped only when the use order returns a non-empty result; the block counts as
    // handled either way.
    if (!ops->useEntity(EntityHandle(), blocker, false).isEmpty())
        unit.stopMoving(true);
    return true;
}

bool BaseAI::isClimberOrAIUnit(EntityHandle entity)
{
    if (entity.isNull() || !entity.isValid())
        return false;
    Entity& other = *entity.get();
    // A unit's attached entity is its brain, so isAI is asked of that and not of the unit itself.
    return other.isClimbing() || other.attached().get()->isAI();
}

// ---- Postures

bool BaseAI::considerStandUp(float distance)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    if (unit.isStanding() || suppressed != 0 || ops == nullptr)
        return false;
    const float points = unit.getActionPointFraction();
    bool standUp = false;
    bool decided = false;
    // With at least 80% of its points the unit gets up at once for a short-ranged item, a dead
    // target or one within 5 units. If none of these holds, nothing is decided yet and the
    // distance rule below still applies.
    if (points >= 0.8f) {
        Entity& target = *currentTarget.get();
        if (unit.getActiveItem().get()->getRange(attached_) < 5.0f || !target.isAlive() ||
            actionEdgeDistance(unit, target) <= 5.0f) {
            standUp = true;
            decided = true;
        }
    }
    if (!decided) {
        // A positive distance alone decides: at 8 the unit stands, at 3 it stays down. Zero or
        // less means no distance is given, and then it takes full points and an unseen target.
        if (distance > 0.0f)
            standUp = distance > 5.0f;
        else
            standUp = !unit.canSee(currentTarget) && points >= 1.0f;
    }
    if (!standUp)
        return false;
    ops->raisePosture(true);
    return true;
}

bool BaseAI::considerGoProne()
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    if (ops == nullptr || unit.isProne())
        return false;
    Entity& target = *currentTarget.get();
    if (!target.isAlive())
        return false;
    EntityHandle weapon = unit.getActiveItem();
    // The same 5 unit limit as in considerStandUp, here and for the gap below, so a unit does not
    // lie down where that rule would soon raise it again. Only a gap or range of 5 or more passes.
    if (weapon.get()->getRange(attached_) < 5.0f)
        return false;
    const Vector3 at = unit.getPosition();
    if (unit.isStanding() && !ops->canProneFromStand(at, true))
        return false;
    if (unit.isCrouching() && !ops->canProneFromCrouch(at, true))
        return false;
    if (actionEdgeDistance(unit, target) < 5.0f)
        return false;
    if (!unit.canSee(currentTarget))
        return false;
    // Asked only of a crouching unit; a standing one has passed on canProneFromStand alone.
    if (unit.isCrouching() && !canUseItemProne(unit.itemType(), weapon.get()->itemType()))
        return false;
    ops->lowerPosture(true);
    return true;
}

// ---- Sneaking and burrowing

bool BaseAI::trySneak()
{
    if (useSneak == 0)
        return false;
    Entity& unit = body();
    if (unit.isHidden())
        return true;
    // The same skill command a player's sneak order gives, taken straight by the body on every peer alike.
    if (BrainBody* ops = bodyOps())
        ops->orderSkill(attached_, Skills::indexOf(WideString("sneak")));
    // The order may not take effect, so the answer is read back from the body and not assumed.
    return unit.isHidden();
}

bool BaseAI::tryBurrow()
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    if (ops == nullptr || unit.itemType().compare(WideString("RobotScurry")) != 0 || unit.getFloorMaterial() != 1)
        return false;
    ops->setBurrowed(true);
    return true;
}

bool BaseAI::mayRunHidden()
{
    Entity& unit = body();
    // The perk matters only while hidden; a visible unit may run anyway. A hidden body without
    // attributes counts as lacking the perk.
    if (!unit.isHidden())
        return true;
    const Attributes* attributes = unit.getAttributes();
    return attributes != nullptr && attributes->perks.valueByName(WideString("silentRunning")) > 0;
}

// ---- Making way for vehicles

void BaseAI::onVehicleApproach(EntityHandle vehicle)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    const bool yakhorn = unit.itemType().compare(WideString("Yakhorn")) == 0;
    if (nature.compare(WideString("Dummy")) == 0 || ops == nullptr)
        return;
    Entity& car = *vehicle.get();
    if (ops->hasPath() || unit.isMoving()) {
        // n points from the vehicle to the unit and f is the unit's facing. With the vehicle at
        // the origin and the unit at (5, 0, 0), facing (1, 0, 0) gives 0 degrees and the unit just
        // carries on; facing (-1, 0, 0) gives 180 and the checks go on. A unit standing still
        // skips this test.
        const Vector3 n = (unit.getPosition() - car.getPosition()).normalized();
        const Vector3 f = unit.orientation.row(2).normalized();
        // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine
        // is undefined.
        const float cosine = std::clamp(n.dot(f), -1.0f, 1.0f);
        // Already moving away from it.
        if (halcyx::strictAcos(cosine) * actionDegreesPerRadian < 90.0f)
            return;
    }
    if (!unit.canSee(vehicle))
        return;
    if (!yakhorn && ops->getBodySizeClass().compare(WideString("large")) == 0)
        return;
    // Getting up uses this call; the sidestep has to wait for a later one.
    if (!unit.isStanding()) {
        ops->raisePosture(true);
        return;
    }
    halcyx::Random& random = BrainWorld::current().worldRandom();
    // One draw gives 0 to 7: 2 to 4 step to one side, 5 to 7 to the other, so a quarter of the
    // draws stay put. A Yakhorn adds 1 to 8, for a sum of 1 to 15; 5 + 4 = 9 stays. Of its 64
    // pairs 9 go to the first side, 18 to the other and 37 stay.
    int32_t f = static_cast<int32_t>(random.next() % 8);
    if (yakhorn)
        f += static_cast<int32_t>(random.next() % 8) + 1;
    // Draws 0 and 1 name no side to step to: the unit stays, as it does above 7.
    if (f < 2 || f > 7)
        return;
    // The sidestep follows the vehicle's own sideways axis, so it leads out of its path whichever
    // way the unit faces.
    const Vector3 side = car.orientation.row(0);
    const Vector3 direction = f <= 4 ? side : side * -1.0f;
    const Vector3 destination = unit.getPosition() + direction * 20.0f;
    Controller* squadController = Controller::fromHandle(controller);
    // The controller is asked about the full 20 units, though the order carries a stop distance of
    // 10. Without a controller the unit does not step aside, and moveWithGuard may still drop the
    // order as a repeat.
    if (squadController != nullptr && squadController->canMoveTo(attached_, destination, true))
        moveWithGuard(destination, true, 10.0f, 1.5f);
}

// ---- Alarms and friends

EntityHandle BaseAI::findNearbyAlarm()
{
    Entity& unit = body();
    EntityHandle best;
    float bestDistance = 0.0f;
    for (EntityHandle found : entitiesAround(unit, 50.0f, false)) {
        Entity& entity = *found.get();
        if (!entity.isAlarm())
            continue;
        const float distance = actionEdgeDistance(unit, entity);
        // The strict comparison keeps the first alarm found on a tie. Whether it may be raised is
        // asked only of the nearest one, after the loop; if that one is refused the result is
        // null.
        if (best.isNull() || distance < bestDistance) {
            best = found;
            bestDistance = distance;
        }
    }
    // Only an idle alarm of a friendly player is worth running to.
    if (best.isNull() || !best.get()->mayBeRaisedBy(attached_))
        return EntityHandle();
    return best;
}

EntityHandle BaseAI::findNearbyFriend(const Vector3& point)
{
    // The search may return the body itself when it stands nearest to the point. That gives null,
    // even if another friend is within the 5 units.
    NearestUnitSearch search(attached_, point, 5.0f, true, NearestUnitSearch::Own);
    if (search.nearest.isNull() || search.nearest == attached_)
        return EntityHandle();
    return search.nearest;
}

} // namespace kyv
