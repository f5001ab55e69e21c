#include "game/entity/actor/Actor.h"

#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/ActorNames.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"

namespace kyv {

const Actor::ClassType Actor::ClassTypeActor;

Entity* Actor::ClassType::create(bool inWorld) const
{
    return createEntity<Actor>(inWorld);
}

halcyx::WideString Actor::ClassType::name() const
{
    return halcyx::WideString("Actor");
}

int32_t Actor::ClassType::kind() const
{
    return 1;
}

Actor::Actor()
{
    className_ = halcyx::WideString("Actor");
    // Plain fields already hold the values init gives them: nothing is left unset between here and init.
    posture_ = actorname::Stand;
    startPosture_ = actorname::Stand;
    rank_ = Tables::rankName(0);
    randomSpeech_ = actorname::None;
    clickSpeech_ = actorname::None;
    killsByRace_.assign(static_cast<size_t>(GameData::RaceCount), 0);
}

Actor::~Actor() = default;

Actor* Actor::create()
{
    return static_cast<Actor*>(ClassTypeActor.create(false));
}

Actor* Actor::createInWorld()
{
    return static_cast<Actor*>(ClassTypeActor.create(true));
}

const Entity::ClassType& Actor::getClassType()
{
    return ClassTypeActor;
}

halcyx::Random& Actor::worldRandom()
{
    if (auto* world = dynamic_cast<World*>(EntityWorld::current()))
        return world->rng();
    // Outside a world (tools, templates) nothing depends on the draws; they still come from one generator.
    static halcyx::Random detached;
    return detached;
}

int32_t Actor::worldMode()
{
    EntityWorld* current = EntityWorld::current();
    // The game's world is nearly always the current one: the cast's type search only for another.
    World* game = World::current.get();
    if (game != nullptr && current == static_cast<EntityWorld*>(game))
        return game->mode;
    auto* world = dynamic_cast<World*>(current);
    return world != nullptr ? world->mode : 0;
}

// ---- Life cycle

void Actor::init()
{
    Entity::init();

    guiSlot_ = 0;
    // Two map units wide and deep, eight high, centred on the position.
    offset = halcyx::Vector3(-0.25f, 0.0f, -0.25f);
    box.maximum = halcyx::Integer3(box.minimum.x + 2, box.minimum.y + 8, box.minimum.z + 2);
    if (isPlacedOnMap())
        updateMapPlacement();

    level_ = 0;
    drawingFlags |= halcyx::MapEntity::DrawingHasSprite;
    situationalFlags_ = 0;
    enableScriptEvents_ = 0;
    orderDelay_ = 0.0f;
    itemType_ = actorname::KYV;

    wantedStance_ = selectedStance_ = 0;
    missionsCom_ = 0;
    startIndex_ = -1;
    posture_ = actorname::Stand;
    startPosture_ = actorname::Stand;
    currentAction_ = halcyx::WideString();
    deathType_ = halcyx::WideString();
    deactivated_ = 0;

    makeDead_ = deathHandled_ = startBurrowed_ = removeOnExit_ = alwaysFriend_ = 0;
    knockDownChance_ = 0.1f;
    gambleHate_ = 0;
    xpReward_ = 0;
    rep_ = 0;
    rank_ = Tables::rankName(0);

    injured_.fill(0);
    unconscious_ = 0;
    unconsciousTime_ = 0.0f;
    stunned_ = 0;
    finishStun_ = 0;
    immuneFriendly_ = havingTurn_ = overwatch_ = 0;
    lootSource_ = EntityHandle();
    nextPoisonThink_ = 0;
    nextOverdoseThink_ = 0;
    idleHoldTime_ = 0.0f;

    killsByRace_.assign(static_cast<size_t>(GameData::RaceCount), 0);

    currentHand_ = 0;
    overrideFlags_.fill(0);
    punchIndex_ = kickIndex_ = -1;
    reachTarget_ = reachCompanion_ = EntityHandle();
    reachParam_ = -1;
    blockedTicks_ = 0;
    blocker_ = EntityHandle();
    running_ = 1;
    attackReserve_ = 0;

    stopMoving(false);

    waypointCell_ = halcyx::Integer3();
    timeSinceRun_ = -10;
    headedToNode_ = -1;
    moveGoal_ = halcyx::Vector3();
    attackDir_ = halcyx::Vector3();
    trapLink_ = EntityHandle();
    nextGlowCheck_ = 0;
    loner_ = leader_ = team_ = vatSkin_ = turretArmed_ = 0;
    canBarter_ = barterInScrip_ = canGamble_ = isTippable_ = isGeneral_ = isRecruitMaster_ = isQuarterMaster_ = 0;
    // The snapshot is dropped, not written back anywhere: init starts the actor afresh.
    snapshot_ = halcyx::RefPtr<halcyx::StringFile>();
    voicePending_ = 0;
    rustleSoundName_ = halcyx::WideString();
    pendingSoundRepeats_ = pendingSoundDelay_ = 0;
    clickSpeech_ = actorname::None;
    randomSpeech_ = actorname::None;
    attackFired_ = 0;
}

bool Actor::isAlive()
{
    // The subject of a brain extraction stays alive for the rules, also once its body has died.
    if (EntityWorld* world = EntityWorld::current(); world != nullptr && world->isBrainExtractionSubject(ownHandle_))
        return true;
    return status_.hitPoints > 0 && makeDead_ == 0 && posture_ != actorname::Death;
}

// ---- The race's sprite and what items and targets ask of the actor

bool Actor::isVhm()
{
    return spriteName().find(halcyx::WideString("VHM")) >= 0;
}

int32_t Actor::costAskedBy(EntityHandle itemOrTarget)
{
    // Weapons ask their attack cost, traps, triggers, kits and vehicles their use cost; the null entity 0.
    return itemOrTarget.get()->getAttackCost(handle());
}

float Actor::healingValueOf(EntityHandle item)
{
    return item.get()->getHealValue(handle());
}

float Actor::statBoostValueOf(EntityHandle item)
{
    return item.get()->getBoostValue(handle());
}

} // namespace kyv
