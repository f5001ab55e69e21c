// The actor's per-tick work: its timers, its think step, its turn, and how it
// leaves the world with what it owns.
#include "game/core/Tables.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"

namespace kyv {

namespace {

// The world clock of game time in milliseconds; 0 outside a world.
int64_t actorClockMs()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// A search that has used this many nodes is worth a line in the log.
constexpr int32_t manyRouteNodes = 1500;

} // namespace

void Actor::update()
{
    Entity::update();
    if (status_.hitPoints <= 0)
        return;
    // Each timer fires only once the clock is strictly past it.
    const int64_t now = actorClockMs();
    if (status_.poisonPoints > 0 && now > nextPoisonThink_) {
        nextPoisonThink_ = 0;
        poisonTick();
    }
    if (stunned_ != 0 && now > finishStun_) {
        removeAttributeEffect(Tables::stunModifiers(), false, 1.0f);
        stunned_ = 0;
    }
    if (status_.overdosePoints > 0 && now > nextOverdoseThink_)
        overdoseTick();
    if (now > nextGlowCheck_) {
        nextGlowCheck_ = now + 10000;
        updateNearbyEffects();
    }
}

void Actor::think()
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    const int32_t mode = worldMode();
    // A human unit out of action points ends its turn once it rests, unless it is looting.
    if ((mode == 1 || mode == 2) && getActionPoints() < 1.0f && world != nullptr) {
        if (!isAIControlled() && world->isEntitysTurn(handle()) &&
            (isIdle() || isFallen() || currentAction_ == actorname::Climb) && !lootSource_.isValid())
            world->endEntityTurn(handle());
    }
    // Out of turn the queued orders go; the reach target stays.
    if (!isMyTurn())
        orders_.clear();

    // Flexible characters change posture at twice the pace.
    if (attributes_.final.perks.valueByName(halcyx::WideString("flexible")) != 0 && isPostureName(currentAction_))
        advanceSequence();
    const float now = currentWorldTime();
    if (idleHoldTime_ > now)
        setNextEngineThink(now + static_cast<float>(sequenceDelay) * 0.001f);
    else
        advanceSequence();
    if (currentAction_ == actorname::Run)
        timeSinceRun_ = actorClockMs();

    // The route search runs one slice a think (a blocked replan ends it); a finished route is walked.
    if (route_ && !route_->finished)
        route_->continueSearch();
    if (route_ && route_->finished && route_->nodesUsed > manyRouteNodes && isAIControlled()) {
        // (The waypoint text of the brain's controller comes with the controllers.)
        debugMessage("used %d nodes. Waypoints: %s, Headed to Node: %d", route_->nodesUsed, "", headedToNode_);
    }
    if (route_ && route_->finished)
        moveStep();
    // Without a route (also when the step has just dropped it) a moving actor has arrived.
    if (!route_ && isMoving()) {
        onSequenceEnd();
        playSound(5);
    }

    if (voicePending_ != 0)
        playSound(isFallen() ? 9 : isAlive() ? 8 : 0);
    if (pendingSoundDelay_ > 0)
        --pendingSoundDelay_;
    else if (pendingSoundRepeats_ > 0) {
        playSound(12);
        --pendingSoundRepeats_;
    }
    if (orderDelay_ > 0.0f && orderDelay_ < now) {
        orderDelay_ = 0.0f;
        if (!orders_.empty())
            executeNextOrder();
    }
}

bool Actor::isMyTurn()
{
    const int32_t mode = worldMode();
    if (mode != 1 && mode != 2)
        return true;
    if (havingTurn_ == 0)
        return false;
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr)
        return false;
    return world->currentTurnPlayer() == world->playerAt(playerIndex_);
}

void Actor::destroy()
{
    stopMoving(false);
    snapshot_ = halcyx::RefPtr<halcyx::StringFile>();
    // Leaving a vehicle's seat comes with the vehicles.
    Entity::destroy();
}

void Actor::setLinkedEntity(EntityHandle link)
{
    // Taking the container already held must not destroy it.
    if (link == linkedEntity_)
        return;
    if (linkedEntity_.isValid())
        linkedEntity_->destroy();
    linkedEntity_ = link;
}

void Actor::updateNearbyEffects()
{
}

} // namespace kyv
