// The actor's per-tick work: its timers, its think step, its turn, and how it
// comes into the world with a brain and an inventory and leaves it with what
// it owns.
#include "game/core/Tables.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/entity/actor/VehicleSeats.h"
#include "game/entity/placed/Inventory.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "halcyx/sound/SoundManager.h"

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

// The brain jar's hum: the sound manager's effects type 4 (full volume to 7 units, heard to 50).
const char* const brainJarSound = "sound/game/BrainDefault.wav";
constexpr int32_t brainJarSoundType = 4;

} // namespace

EntityHandle Actor::attachNewBrain(const char* className)
{
    // Brains are made by their registered class, so the actor never needs to know the AI's classes.
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const Entity::ClassType* type = registry.classAt(registry.findClass(halcyx::WideString(className)));
    Entity* brain = type != nullptr ? type->create(true) : nullptr;
    const EntityHandle made = brain != nullptr ? brain->handle() : EntityHandle();
    setAttached(made);
    if (brain != nullptr)
        brain->setAttached(ownHandle_);
    return made;
}

void Actor::onSpawn()
{
    attachNewBrain("BaseAI");
    Inventory* inventory = Inventory::createInWorld();
    inventory_ = inventory != nullptr ? inventory->handle() : EntityHandle();
    // Every actor first thinks between one and two seconds after it spawns, in an order the shared generator fixes.
    const uint32_t r = worldRandom().next();
    setNextEngineThink(currentWorldTime() + 1.0f + static_cast<float>(r) * 0.000030518f);
    standHeight_ = box.maximum.y - box.minimum.y;
}

void Actor::clearCarriedItems()
{
    if (inventory_.isValid())
        inventory_->destroyAllItems();
    discardPendingSlotItems();
}

void Actor::discardPendingSlotItems()
{
    for (size_t i = 0; i < PlaceCount; ++i) {
        if (overrideItems_[i].isValid())
            overrideItems_[i]->destroy();
        overrideItems_[i] = EntityHandle();
        overrideFlags_[i] = 0;
    }
}

void Actor::resetToRace()
{
    attributes_.initForRace(itemType_);
    attributes_.modifiers = Attributes();
    attributes_.recompute();
}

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
    // Out of turn the queued orders go, and with them a use still playing; the reach target stays.
    if (!isMyTurn())
        clearOrders(false);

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
        // The waypoints are named by the tag of the route the brain's controller follows.
        const halcyx::WideString route = attached().get()->getController().get()->getMoveTargetTag();
        debugMessage("used %d nodes. Waypoints: %s, Headed to Node: %d", route_->nodesUsed, route.toUtf8().c_str(),
                     headedToNode_);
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
    if (isZovuvAvi() && isAlive() && !halcyx::soundManager.isSoundPlaying(tableIndex()))
        halcyx::soundManager.playSound3D(tableIndex(), halcyx::WideString(brainJarSound), position.x, position.y,
                                         position.z, 0.0f, 0.0f, 0.0f, 7.0f, 50.0f, false, brainJarSoundType);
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
    // A driver hands the wheel to the best driver aboard; a gunner leaves the gun. A passenger keeps its seat.
    auto* seats = vehicle_.isValid() ? dynamic_cast<VehicleSeats*>(vehicle_.get()) : nullptr;
    if (seats != nullptr) {
        EntityHandle removed;
        if (seats->isDriver(ownHandle_)) {
            seats->removeDriver(removed);
            EntityHandle next;
            seats->removeOccupant(next);
            seats->setDriver(next);
        } else if (seats->isGunner(ownHandle_)) {
            seats->removeGunner(removed);
        }
    }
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

} // namespace kyv
