// The actor's walk over the map: planning a route, stepping along it tick by
// tick, blocking and waiting, the move cost, and the knock-down fall.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/Derived.h"
#include "game/core/Perks.h"
#include "game/core/Reason.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/Physics.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/path/PathPlanner.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

namespace an = actorname;
using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// A map-object flag: the object never blocks a step.
constexpr uint16_t FlagIgnoreAsBlocker = 0x4000;

// Search nodes of a route: the least budget and the nodes of one pass, for a computer's and a human's actor.
constexpr int32_t ComputerMinimumNodes = 500;
constexpr int32_t ComputerNodesPerPass = 300;
constexpr int32_t HumanMinimumNodes = 1200;
constexpr int32_t HumanNodesPerPass = 850;
constexpr int32_t MostRouteNodes = 3000;
constexpr int32_t NodesPerWorldUnit = 50;
// The search of the move-cost estimate.
constexpr int32_t CostEstimateNodes = 550;
// Blocked ticks between full re-plans of a waiting actor.
constexpr int32_t ReplanPeriod = 30;
// Links of the blocker chain followed at most.
constexpr int32_t BlockerChainLinks = 7;

World* movementWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

bool isTurnBased(int32_t mode)
{
    return mode == 1 || mode == 2;
}

// A map-unit coordinate of a world coordinate: x 4, truncated toward zero.
int32_t cellOf(float world)
{
    return halcyx::toIntChecked(static_cast<double>(world) * 4.0);
}

Integer3 cellOf(const Vector3& world)
{
    return Integer3(cellOf(world.x), cellOf(world.y), cellOf(world.z));
}

// The entity behind a found map object, or the null handle for a placed tile or an ignored blocker.
EntityHandle blockerOf(halcyx::MapObjectCore* found)
{
    if (found == nullptr || found->isPlacedTile() || (found->flags & FlagIgnoreAsBlocker) != 0)
        return EntityHandle();
    return entityOfMapObject(*found).handle();
}

// The perks the movement rules read, and their final ranks (each name is looked up once).
enum class MovePerk { BonusMove, SilentRunning, TunnelRat };

int32_t perkRank(const ActorAttributes& attributes, MovePerk perk)
{
    static const int32_t indices[] = {Perks::indexOf(WideString("bonusMove")),
                                      Perks::indexOf(WideString("silentRunning")),
                                      Perks::indexOf(WideString("tunnelRat"))};
    const int32_t index = indices[static_cast<size_t>(perk)];
    return index < 0 ? 0 : attributes.final.perks.ranks[index];
}

} // namespace

// ---- Footprints

halcyx::MapObjectCore* Actor::footprintObstacle(const Vector3& p)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return nullptr;
    const Integer3 size(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y, box.maximum.z - box.minimum.z);
    const Integer3 a(cellOf(p.x - 0.5f * static_cast<float>(size.x) * 0.25f), cellOf(p.y),
                     cellOf(p.z - 0.5f * static_cast<float>(size.z) * 0.25f));
    const Integer3 b(a.x + size.x, a.y + size.y, a.z + size.z);
    // Blocking objects only, flying ones included, the plain box test, ignore-as-blocker or not; never itself.
    halcyx::TouchSearch search(a, b, this);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    search.anyKind = 1;
    search.fullHeight = 1;
    world->entityMap().runSearch(search);
    return search.result;
}

void Actor::placeAt(const Vector3& p)
{
    position = p;
    // An actor not on the map only moves its box.
    if (footprint.isZero())
        moveBoxToPosition();
    else
        updateMapPlacement();
}

void Actor::faceAlong(const Vector3& direction)
{
    // No direction keeps the facing (a frame along nothing would have no forward axis).
    if (direction == Vector3(0.0f, 0.0f, 0.0f))
        return;
    orientation.setDirection(direction);
    updateFacing();
}

// ---- Starting and ending a move

void Actor::moveTo(const Vector3& destination, bool run, float stopDistance, float budgetScale, bool /*flag*/)
{
    running_ = (canMove() && run) ? 1 : 0;
    if (!isAlive())
        return;
    if (destination == position) {
        if (isMoving())
            stopMoving(true);
        return;
    }
    if (destination == Vector3(0.0f, 0.0f, 0.0f)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/actor/actor-move", 669,
                              "Null destination given to AI");
        return;
    }
    const float stop = std::max(stopDistance - 0.25f, 0.0f);

    World* world = movementWorld();
    int32_t minimumNodes = ComputerMinimumNodes;
    int32_t nodesPerPass = ComputerNodesPerPass;
    if (world != nullptr) {
        const Player* player = world->playerAt(playerIndex_);
        if (player != nullptr && player->isHuman()) {
            minimumNodes = HumanMinimumNodes;
            nodesPerPass = HumanNodesPerPass;
        }
    }
    // A free, supported destination (on the same level above all) is worth a deeper search.
    float scale = budgetScale;
    if (canStandAt(destination, true)) {
        scale += 1.5f;
        if (position.y == destination.y)
            scale += 1.5f;
    }
    const bool multiplayer = world != nullptr && world->isMultiplayerGame();
    scale = std::clamp(scale, 0.5f, multiplayer ? 3.0f : 4.5f);

    stopMoving(false);
    const Integer3 start = cellOf(position + offset);
    const Integer3 goal = cellOf(destination + offset);
    const Integer3 extent(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y, box.maximum.z - box.minimum.z);
    const int32_t units = halcyx::toIntChecked((destination - position).length());
    const int64_t byDistance = std::min<int64_t>(int64_t{NodesPerWorldUnit} * units, MostRouteNodes);
    const int32_t budget =
        halcyx::toIntChecked(static_cast<float>(std::max<int64_t>(minimumNodes, byDistance)) * scale);
    const bool inDoorway = isInDoorway();
    const bool canOpenDoors = (isAIControlled() && spriteSupportsStance(itemType_, an::Magic)) || inDoorway;
    const bool actorsBlock = (planAroundActors_ || isTurnBased(worldMode()) || units < 2) && !inDoorway;
    route_ = std::make_unique<PathPlanner>(start, goal, extent, this, nodesPerPass, budget, true, stop, canClimb_ != 0,
                                           actorsBlock, canOpenDoors);

    // Running gives a sneaking actor away, unless it runs silently.
    if (sneakLink_.isValid() && running_ != 0 && perkRank(attributes_, MovePerk::SilentRunning) == 0) {
        setSneaking(false);
        postReasonKey(handle(), WideString("sneakRevealed"));
    }

    if (route_->finished) {
        if (route_->isAtEnd() && route_->stuck) {
            stopMoving(true);
            nudgeTowards(destination);
        } else {
            beginRoute();
        }
        return;
    }
    // The search goes on in the coming thinks; meanwhile the actor stands facing the destination.
    if (isMoving())
        onSequenceEnd();
    if (!isClimbing())
        faceAlong((destination - position).normalized());
}

void Actor::stopMoving(bool full)
{
    blockedTicks_ = 0;
    blocker_ = EntityHandle();
    if (full)
        attackReserve_ = 0;
    route_.reset();
    if (full && isMoving()) {
        playSound(5);
        onSequenceEnd();
    }
}

void Actor::beginRoute()
{
    if (route_ == nullptr || route_->isAtEnd() || !isAlive()) {
        stopMoving(true);
        return;
    }
    if (isAIControlled()) {
        setMovementAction();
        return;
    }
    // A player's actor follows only a route that ends near the goal.
    const Integer3 last = route_->lastWaypointCell();
    const Integer3 goal = route_->finalGoalCell;
    if (std::abs(last.y - goal.y) <= 8 && PathPlanner::distanceSq(last, goal) <= 400) {
        setMovementAction();
        return;
    }
    if (!isClimbing())
        faceAlong(-orientation.row(2));
    stopMoving(true);
}

void Actor::setMovementAction()
{
    if (route_ == nullptr || isIncapacitated()) {
        if (isMoving()) {
            finishAction();
            playSound(5);
        }
        return;
    }
    Vector3 dir = route_->directionToWaypoint(position + offset);
    bool climbing = false;
    if (route_->ladderObject != nullptr) {
        // Across the ladder: facing its broad side.
        const halcyx::IntegerBox& ladder = route_->ladderObject->box;
        if (ladder.maximum.x - ladder.minimum.x > ladder.maximum.z - ladder.minimum.z) {
            dir.x = 0.0f;
            dir.z = 1.0f;
        } else {
            dir.x = 1.0f;
            dir.z = 0.0f;
        }
        climbing = true;
        if (!isStanding() && !isPostureName(currentAction_)) {
            queueStanceOrder(GameCommand::Stand);
            return;
        }
    }
    if (isPostureName(currentAction_))
        return;
    WideString action;
    if (climbing) {
        posture_ = an::Stand;
        wantedStance_ = 0;
        if (route_ == nullptr || route_->replanFailed)
            action = an::Climb;
        else
            action = dir.y > 0.0f ? an::Climbup : an::Climbdown;
    } else if (running_ == 0) {
        if (!isCrouching() && selectedStance_ == 1) {
            queueStanceOrder(GameCommand::Crouch);
            return;
        }
        if (!isProne() && selectedStance_ == 2) {
            queueStanceOrder(GameCommand::Prone);
            return;
        }
        action = an::Walk;
    } else {
        action = an::Run;
    }
    if (dir.x != 0.0f || dir.z != 0.0f)
        faceAlong(Vector3(dir.x, 0.0f, dir.z));
    if (action != getCurrentAction()) {
        playSound(5);
        setPosture(action, WideString());
        playSound(4);
    }
}

void Actor::queueStanceOrder(uint8_t code)
{
    Order order;
    order.command.code = code;
    order.command.actorIndex = tableIndex();
    queueOrder(order);
    executeNextOrder();
}

// ---- One tick of walking

void Actor::moveStep()
{
    if (!isAlive())
        return;
    if (route_ != nullptr && !route_->finished)
        return;
    if (isIncapacitated() && isMoving()) {
        stopMoving(true);
        return;
    }
    if (!isInterruptible())
        return;
    if (route_ == nullptr || route_->isAtEnd()) {
        stopMoving(true);
        return;
    }
    const int32_t index = tableIndex();

    // Waiting: the spot ahead was taken.
    if (route_->replanFailed) {
        ++blockedTicks_;
        halcyx::MapObjectCore* found = footprintObstacle(blockedPosition_);
        if (found == nullptr) {
            route_->replanFailed = false;
        } else {
            if ((found->flags & FlagIgnoreAsBlocker) == 0)
                blocker_ = blockerOf(found);
            // A computer unit's brain may clear the way (a closed door it opens).
            if (isAIControlled() && !found->isPlacedTile())
                attached().get()->handleBlockingObject(blockerOf(found));
            if ((index % 6 + blockedTicks_) % ReplanPeriod == 0 && !blockerChainClimbing() && !sidestepMutualBlock()) {
                // A full re-plan to the same goal (the goal cell holds the image offset; the position does not).
                const Vector3 goal = PathPlanner::toWorld(route_->finalGoalCell) - offset;
                moveTo(goal, running_ != 0, std::max(route_->stopDistance, 0.5f), 1.0f, false);
                return;
            }
            if (isClimbing() || blockedTicks_ % (index % 4 + 3) != 0) {
                setPosture(isClimbing() ? an::Climb : WideString(), WideString());
                return;
            }
            // Otherwise a try step.
        }
    }

    if (!isMoving()) {
        beginRoute();
        if (route_ == nullptr) {
            stopMoving(true);
            return;
        }
    }

    // A badly wounded walker leaves a trail; the draw is taken on every step all the same.
    World* world = movementWorld();
    if (world != nullptr && world->options.violenceLevel > 0) {
        const uint32_t value = worldRandom().next();
        const int32_t most = attributes_.final.derived.values[Derived::MaxHitPoints];
        const int32_t hitPoints = status_.hitPoints;
        if (value % 100 < 11 && itemType_ != an::UniqueOther &&
            (hitPoints < most / 10 || (hitPoints < most && hitPoints <= 1)))
            leaveBloodTrail();
    }

    // The step: the animation frame's distance at the actor's speed.
    float length = 0.0f;
    const std::vector<float>& steps = frameValues();
    if (!steps.empty()) {
        const size_t at = std::min<size_t>(sequenceFrame, steps.size() - 1);
        length = std::max(steps[at], 0.0f);
    }
    length *= getSpeedFactor();
    if (running_ != 0 && getActionPoints() >= 0.0f)
        length *= 0.7f;

    // Action points per world unit, in the turn-based modes.
    const int32_t mode = worldMode();
    const bool prone = isProne();
    float rate = 0.0f;
    if (isTurnBased(mode)) {
        float factor = 1.5f;
        if (isClimbing())
            factor = 1.0f;
        else if (running_ != 0)
            factor = 1.5f;
        else if (isCrouching())
            factor = 0.85f;
        else if (prone)
            factor = 0.65f;
        rate = (static_cast<float>(perkRank(attributes_, MovePerk::BonusMove)) * 0.2f + 1.0f) * factor;
    }
    if (perkRank(attributes_, MovePerk::TunnelRat) != 0 && prone) {
        length *= 2.0f;
        rate *= 2.0f;
    }

    route_->markWaypoint();
    const Vector3 from = position + offset;
    const Vector3 to = route_->advance(from, std::abs(length));
    const Vector3 next = to - offset;

    // The points of the step are spent before its footprint is tried.
    const float cost = rate > 0.0f ? -((from - to).length() / rate) : 0.0f;
    if (isTurnBased(mode) && getActionPoints() + cost < static_cast<float>(attackReserve_) && attackReserve_ > 0) {
        stopMoving(true);
        return;
    }
    changeActionPoints(cost);
    if (isTurnBased(mode) && getActionPoints() <= 0.0f) {
        stopMoving(true);
        return;
    }

    // An actor already overlapping something may walk out of it.
    halcyx::MapObjectCore* found = footprintObstacle(next);
    if (found == nullptr || footprintObstacle(position) != nullptr) {
        route_->replanFailed = false;
        placeAt(next);
        halcyx::soundManager.setSoundPosition(index, next.x, next.y, next.z, 0.0f, 0.0f, 0.0f);
        setMovementAction();
        blockedTicks_ = 0;
        blocker_ = EntityHandle();
        return;
    }
    stepBlocked(*found, to);
}

void Actor::stepBlocked(halcyx::MapObjectCore& found, const Vector3& refused)
{
    blockedPosition_ = refused - offset;
    const bool computer = isAIControlled();
    if (computer && brainHandlesBlock(found))
        return;
    ++blockedTicks_;
    blocker_ = blockerOf(&found);

    // A walking actor in the way may be gone in a moment: wait up to three ticks.
    Entity* other = blocker_.get();
    auto* otherActor = dynamic_cast<Actor*>(other);
    const bool movingBlocker = other->isActor() && !other->isClimbing() &&
        (other->isMoving() || (otherActor != nullptr && otherActor->isPlanningRoute()));
    if (movingBlocker && blockedTicks_ < 4)
        return;

    // A detour a few units ahead around what stands in the way.
    const int32_t nodes = computer ? 300 : 400;
    const float stop = computer || blockedTicks_ >= 10 ? 0.5f : 0.0f;
    int32_t lookAhead = (blockedTicks_ + 2) % 9 + 1;
    if (movingBlocker && !computer)
        lookAhead = (lookAhead + 4) % 5 + 1;
    route_->replan(cellOf(position + offset), nodes, nodes, lookAhead, 0, stop);

    const bool standingBlocker = otherActor != nullptr && !movingBlocker && otherActor->route_ == nullptr;
    if (route_->replanFailed && !computer && standingBlocker) {
        // A unit that stands still in the way, with no walk of its own, stays there: a new route goes round the
        // units instead of waiting behind it for good (a detour ahead ends inside it or the next one in a row).
        const Vector3 goal = PathPlanner::toWorld(route_->finalGoalCell) - offset;
        const float stopDistance = route_->stopDistance;
        planAroundActors_ = true;
        moveTo(goal, running_ != 0, stopDistance + 0.25f, 1.0f, false);
        planAroundActors_ = false;
        if (route_ != nullptr && (!route_->finished || !route_->isAtEnd())) {
            setNextEngineThink(currentWorldTime());
            return;
        }
        // No way round: the walker holds where it stands.
        stopMoving(true);
        setNextEngineThink(currentWorldTime());
        return;
    }
    if (route_->replanFailed) {
        const Vector3 goal = PathPlanner::toWorld(route_->finalGoalCell);
        if (!computer && (refused - goal).length() >= 3.0f) {
            // The route waits; the think marks it finished again, and the next step enters the waiting state.
            route_->finished = false;
            setPosture(isClimbing() ? an::Climb : WideString(), WideString());
        } else {
            stopMoving(true);
        }
    }
    setNextEngineThink(currentWorldTime());
}

bool Actor::blockerChainClimbing()
{
    if (isClimbing())
        return true;
    EntityHandle link = blocker_;
    for (int32_t i = 0; i < BlockerChainLinks; ++i) {
        if (!link.isValid())
            return false;
        Entity* entity = link.get();
        if (entity->isClimbing())
            return true;
        auto* actor = dynamic_cast<Actor*>(entity);
        if (actor == nullptr)
            return false;
        link = actor->getBlocker();
    }
    return false;
}

bool Actor::sidestepMutualBlock()
{
    auto* other = blocker_.isValid() ? dynamic_cast<Actor*>(blocker_.get()) : nullptr;
    if (other == nullptr || other->getBlocker() != handle())
        return false;
    const Vector3 away = (position - other->position).normalized();
    const Vector3 aside = position + away * 0.5f;
    if (footprintObstacle(aside) != nullptr)
        return false;
    placeAt(aside);
    return true;
}

// ---- Queries

int32_t Actor::getMoveCost(const Vector3& destination)
{
    if (!isAlive())
        return -1;
    if (destination == position)
        return 0;
    const Integer3 start = cellOf(position + offset);
    const Integer3 goal = cellOf(destination + offset);
    const Integer3 extent(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y, box.maximum.z - box.minimum.z);
    float length = 0.0f;
    {
        PathPlanner estimate(start, goal, extent, this, CostEstimateNodes, CostEstimateNodes, false, 0.0f,
                             canClimb_ != 0, true, false);
        if (!estimate.finished)
            return -1;
        length = estimate.pathLength(start);
    }
    if (length == 0.0f)
        return -1;
    const bool prone = isProne();
    float factor = 1.5f;
    if (isClimbing())
        factor = 1.0f;
    else if (isCrouching())
        factor = 0.85f;
    else if (prone)
        factor = 0.65f;
    float rate = (static_cast<float>(perkRank(attributes_, MovePerk::BonusMove)) * 0.2f + 1.0f) * factor;
    if (perkRank(attributes_, MovePerk::TunnelRat) != 0 && prone)
        rate *= 2.0f;
    const float cost = length / rate + 0.01f;
    const float points = getActionPoints();
    if (cost > points)
        return -1;
    return halcyx::toIntChecked(points) - halcyx::toIntChecked(points - cost);
}

bool Actor::isPlanningRoute()
{
    return route_ != nullptr && !route_->finished;
}

Vector3 Actor::getMoveDestination()
{
    if (route_ == nullptr)
        return position;
    // Route cells hold the image offset; the answer is a position like the actor's own.
    if (!route_->finished)
        return PathPlanner::toWorld(route_->finalGoalCell) - offset;
    if (route_->isAtEnd())
        return position;
    return PathPlanner::toWorld(route_->lastWaypointCell()) - offset;
}

EntityHandle Actor::getBlocker()
{
    return blocker_;
}

float Actor::getSpeedFactor()
{
    const float most = static_cast<float>(attributes_.final.derived.values[Derived::MaxActionPoints]);
    float speed = (most - 5.0f) * 0.04f + 0.9f;
    if (isEncumbered()) {
        // A carry limit of 0 or less counts as 1, so the factor stays finite.
        const int32_t limit = std::max(attributes_.final.derived.values[Derived::MaxCarryWeight], 1);
        speed = speed - getTotalWeight() / static_cast<float>(limit) + 1.0f;
    }
    if (isSneaking())
        speed *= 0.9f;
    return speed;
}

float Actor::moveCostFactor()
{
    return 0.0f;
}

bool Actor::isInDoorway()
{
    halcyx::MapObjectCore* found = footprintObstacle(position);
    EntityHandle entity = blockerOf(found);
    return entity.isValid() && entity.get()->isDoor();
}

void Actor::nudgeTowards(const Vector3& destination)
{
    halcyx::MapObjectCore* found = footprintObstacle(position);
    if (found == nullptr) {
        if (position.y != destination.y) {
            const float up = destination.y > position.y ? 0.25f : -0.25f;
            placeAt(Vector3(position.x, position.y + up, position.z));
            return;
        }
    } else {
        EntityHandle entity = blockerOf(found);
        if (entity.isValid()) {
            Entity* e = entity.get();
            if (e->isActor() || e->isVehicle() || e->isDoor())
                return;
        }
    }
    setPosture(an::Walk, WideString());
    const Vector3 dir = (destination - position).normalized();
    const Vector3 next = position + dir * 0.25f;
    if (!(next == position))
        faceAlong(dir);
    placeAt(next);
}

// ---- Falling

float Actor::fallOver(const Vector3& direction, EntityHandle /*unused*/)
{
    stopMoving(false);
    const Vector3 forward = orientation.row(2);
    const float lengths = forward.length() * direction.length();
    float angle = 0.0f;
    if (lengths != 0.0f) {
        const float cosine = forward.dot(direction) / lengths;
        if (cosine >= -1.0f && cosine <= 1.0f)
            angle = halcyx::strictAcos(cosine) * 57.29578f;
    }
    if (angle <= 90.0f) {
        faceAlong(direction);
        setPosture(an::Fallforward, WideString());
    } else {
        faceAlong(-direction);
        setPosture(an::Fallback, WideString());
    }
    fitBoxToPosture(true);
    unconsciousTime_ = 1.5f;
    // The physics carries the actor until it lands.
    if (auto* body = dynamic_cast<Physics*>(Physics::ClassTypePhysics.create(true))) {
        body->setPhysicsFlags(1, 1, 0, 0, 1, 1);
        body->setMotion(Vector3(), Vector3(), 0, Vector3(), 0, 0);
        body->setAttached(handle());
    }
    return 0.0f;
}

// ---- Blood and the brain's part in blocking

void Actor::leaveBloodTrail()
{
    // The stain lies under this actor, whatever the last blow's record names.
    CombatMessage wound = lastMessage_;
    wound.target = handle();
    if (Entity* trail = newCombatEffect())
        trail->showBloodTrail(wound, true);
}

bool Actor::brainHandlesBlock(halcyx::MapObjectCore& object)
{
    // The computer brain deals with what stands in the way (it opens a closed door within reach).
    return attached().get()->handleBlockingObject(blockerOf(&object));
}

} // namespace kyv
