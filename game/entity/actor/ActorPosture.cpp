// The actor's sprite, posture and stance: which sprite it shows, which
// sequence a posture and an action play, how the box follows the posture,
// the stance steps with their modifier blocks, and what happens when a
// sequence ends.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::WideString;
namespace an = actorname;

namespace {

// The stance number of a posture: 0 stand, 1 crouch, anything else 2.
int32_t postureStance(const WideString& posture)
{
    if (posture == an::Stand)
        return 0;
    if (posture == an::Crouch)
        return 1;
    return 2;
}

bool isGunTurretRace(const WideString& race)
{
    return race == WideString("GunTurret01") || race == WideString("GunTurret02");
}

// A map-unit coordinate of a world coordinate: x 4, truncated toward zero.
int32_t mapUnit(float world)
{
    return halcyx::toIntChecked(static_cast<double>(world) * 4.0);
}

World* postureWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// The world's violence level (0 outside a world).
int32_t violenceLevel()
{
    World* world = postureWorld();
    return world != nullptr ? world->options.violenceLevel : 0;
}

} // namespace

// ---- Names and the action's kind

bool Actor::isPostureName(const WideString& name)
{
    return name == an::Stand || name == an::Crouch || name == an::Prone || name == an::Death;
}

bool Actor::isIdle()
{
    return currentAction_.isEmpty() || currentAction_ == an::Fidget || currentAction_ == an::Armed ||
        currentAction_ == an::Breathe || currentAction_ == an::Burrowed;
}

bool Actor::isMoving()
{
    return currentAction_ == an::Walk || currentAction_ == an::Run || currentAction_ == an::Climbup ||
        currentAction_ == an::Climbdown;
}

bool Actor::isClimbing()
{
    return currentAction_ == an::Climbup || currentAction_ == an::Climbdown || currentAction_ == an::Climb;
}

bool Actor::isIdleOrMoving()
{
    return currentAction_.isEmpty() || currentAction_ == an::Fidget || currentAction_ == an::Armed ||
        currentAction_ == an::Breathe || currentAction_ == an::Walk || currentAction_ == an::Run ||
        currentAction_ == an::Burrowed;
}

bool Actor::isFallen() const
{
    return currentAction_ == an::Fallback || currentAction_ == an::Fallforward || currentAction_ == an::Fallenback ||
        currentAction_ == an::Fallenforward || currentAction_ == an::Getupback || currentAction_ == an::Getupforward;
}

bool Actor::isStanding()
{
    return posture_ == an::Stand;
}

bool Actor::isCrouching()
{
    return posture_ == an::Crouch;
}

bool Actor::isProne()
{
    return posture_ == an::Prone;
}

bool Actor::isInterruptible()
{
    if (currentAction_ == an::Attack || currentAction_ == an::Death || posture_ == an::Death)
        return false;
    if (currentAction_ == an::Fallenback || currentAction_ == an::Fallenforward || isIncapacitated())
        return false;
    return isIdle() || isMoving() || currentAction_ == an::Climb;
}

bool Actor::canMove()
{
    // A wounded leg or body, or a pack heavier than the actor may carry, keeps it from running.
    return !isLeftLegInjured(false) && !isRightLegInjured(false) && !isTorsoOrGroinInjured(false) && !isEncumbered();
}

bool Actor::hasStances()
{
    const WideString body = gameData.getPhysicalType(raceIndex());
    return body == an::Humanoid || body == an::Dog;
}

int32_t Actor::raceIndex() const
{
    return gameData.raceIndexOf(itemType());
}

// ---- Sprite and box

bool Actor::setSprite(const WideString& name)
{
    const WideString fallback = spriteName();
    WideString chosen = name;
    if (chosen.isEmpty()) {
        WideString armourType;
        EntityHandle& armour = equipped_[PlaceArmour];
        if (armour.isValid())
            armourType = armour.get()->itemType();
        else
            armour = EntityHandle();
        chosen = characterSpriteName(getSexName(), itemType(), armourType);
    }
    if (isTippable_ != 0)
        chosen = WideString("sprites/critters/YakhornTippable.spr");
    // Outside a world (templates written by the tools) no sprite can be looked up: the name is kept as asked,
    // and a race without a sprite of its own keeps the one it shows.
    if (EntityWorld::current() == nullptr)
        return Entity::setSprite(chosen.isEmpty() ? fallback : chosen);
    if (Entity::setSprite(chosen)) {
        standHeight_ = box.maximum.y - box.minimum.y;
        fitBoxToPosture(isFallen());
        return true;
    }
    // A race without a sprite name of its own (a gun turret) keeps the sprite it shows: nothing to report.
    if (!chosen.isEmpty() && !(chosen == fallback))
        debugMessage("The sprite selected for %s is not set by race: %s", getDisplayName().toUtf8().c_str(),
                     chosen.toUtf8().c_str());
    return Entity::setSprite(fallback);
}

halcyx::Integer3 Actor::standBox() const
{
    return halcyx::Integer3(box.maximum.x - box.minimum.x, standHeight_, box.maximum.z - box.minimum.z);
}

halcyx::Integer3 Actor::crouchBox() const
{
    const halcyx::Integer3 stand = standBox();
    return halcyx::Integer3(stand.x, halcyx::toIntChecked(static_cast<float>(standHeight_) * 0.5555556f + 0.5f),
                            stand.z);
}

halcyx::Integer3 Actor::proneBox() const
{
    const halcyx::Integer3 stand = standBox();
    return halcyx::Integer3(stand.x, halcyx::toIntChecked(static_cast<float>(standHeight_) * 0.22222222f + 0.5f),
                            stand.z);
}

void Actor::fitBoxToPosture(bool prone)
{
    halcyx::Integer3 extent;
    if (prone)
        extent = proneBox();
    else if (posture_ == an::Stand)
        extent = standBox();
    else if (posture_ == an::Crouch)
        extent = crouchBox();
    else
        extent = proneBox();
    offset = halcyx::Vector3(static_cast<float>(extent.x) * 0.25f * -0.5f, 0.0f,
                             static_cast<float>(extent.z) * 0.25f * -0.5f);
    box.maximum = halcyx::Integer3(box.minimum.x + extent.x, box.minimum.y + extent.y, box.minimum.z + extent.z);
    if (!footprint.isZero())
        updateMapPlacement();
}

// ---- Footprints

namespace {

// True when the box from the position's corner with the extent touches a blocking object other than the actor.
bool footprintTouches(Actor& actor, const halcyx::Vector3& p, const halcyx::Integer3& extent)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return false;
    const halcyx::Integer3 a(mapUnit(p.x + static_cast<float>(extent.x) * 0.25f * -0.5f), mapUnit(p.y),
                             mapUnit(p.z + static_cast<float>(extent.z) * 0.25f * -0.5f));
    const halcyx::Integer3 b(a.x + extent.x, a.y + extent.y, a.z + extent.z);
    // Blocking objects only, flying ones included, the plain box test, ignore-as-blocker or not.
    halcyx::TouchSearch search(a, b, &actor);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    search.anyKind = 1;
    search.fullHeight = 1;
    world->entityMap().runSearch(search);
    return search.result != nullptr;
}

bool footprintFits(Actor& actor, const halcyx::Vector3& p, const halcyx::Integer3& extent, bool checkSupport)
{
    if (footprintTouches(actor, p, extent))
        return false;
    if (!checkSupport)
        return true;
    return footprintTouches(actor, halcyx::Vector3(p.x, p.y - 0.25f, p.z), extent);
}

} // namespace

bool Actor::canStandAt(const halcyx::Vector3& position, bool checkSupport)
{
    return footprintFits(*this, position, standBox(), checkSupport);
}

bool Actor::canCrouchAt(const halcyx::Vector3& position, bool checkSupport)
{
    return canCrouch_ != 0 && footprintFits(*this, position, crouchBox(), checkSupport);
}

bool Actor::canLieAt(const halcyx::Vector3& position, bool checkSupport)
{
    return canCrouch_ != 0 && footprintFits(*this, position, proneBox(), checkSupport);
}

// ---- Action and posture

void Actor::setPosture(const WideString& name, const WideString& second)
{
    if (posture_ == an::Death)
        return;
    currentAction_ = name;
    idleHoldTime_ = 0.0f;
    if (name == an::Death) {
        posture_ = an::Death;
        currentAction_ = second;
    }
    if (name == an::Run && (posture_ == an::Crouch || posture_ == an::Prone)) {
        currentAction_ = an::Walk;
        running_ = 0;
    }
    if (name == an::Magic && posture_ == an::Stand) {
        // Low for a corpse or anything 4 units high or less, else for a low skill target, else for a trap.
        auto height = [](Entity* e) { return e->box.maximum.y - e->box.minimum.y; };
        bool low = false;
        if (!useTarget_.isValid())
            useTarget_ = EntityHandle();
        if (!reachTarget_.isValid())
            reachTarget_ = EntityHandle();
        if (!usedItem_.isValid())
            usedItem_ = EntityHandle();
        if (useTarget_.isValid()) {
            Entity* target = useTarget_.get();
            low = (target->isActor() && !target->isAlive()) || height(target) <= 4;
        }
        if (!low && reachTarget_.isValid())
            low = height(reachTarget_.get()) <= 4;
        if (!low && usedItem_.isValid())
            low = usedItem_.get()->isTrap();
        currentAction_ = currentAction_ + (low ? WideString("low") : WideString("high"));
    }
    // The active item's type and its weapon mode's animation name pick the variant of the sequence.
    EntityHandle item = getActiveItem();
    const WideString itemTypeWord = item.isValid() ? item.get()->itemType() : WideString();
    const WideString animationWord = activeAnimationName();
    if (!setSequenceFromParts(posture_, currentAction_, itemTypeWord, animationWord)) {
        // A climber without its climb animation gives the climb up.
        const bool climbing = isClimbing();
        currentAction_ = isGunTurretRace(itemType()) && isAlive() ? an::Armed : WideString();
        if (climbing)
            stopMoving(false);
        setSequenceFromParts(posture_, currentAction_, itemTypeWord, animationWord);
    }
    if (currentAction_ == an::Magichigh || currentAction_ == an::Magiclow)
        currentAction_ = an::Magic;
    if (isPostureName(name))
        posture_ = name;
}

// ---- Stances

void Actor::lowerStance(bool select)
{
    int32_t stance = -1;
    if (posture_ == an::Stand) {
        if (!canCrouchAt(position, false))
            return;
        addAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
        setPosture(an::Crouch, WideString());
        fitBoxToPosture(false);
        stance = 1;
    } else if (posture_ == an::Crouch) {
        if (!canLieAt(position, false))
            return;
        removeAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
        addAttributeEffect(Tables::proneModifiers(), false, 1.0f);
        setPosture(an::Prone, WideString());
        fitBoxToPosture(false);
        stance = 2;
    } else {
        return;
    }
    if (select) {
        selectedStance_ = stance;
        wantedStance_ = stance;
    }
}

void Actor::raiseStance(bool select)
{
    int32_t stance = -1;
    if (posture_ == an::Prone) {
        if (!canCrouchAt(position, false))
            return;
        removeAttributeEffect(Tables::proneModifiers(), false, 1.0f);
        addAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
        setPosture(an::Crouch, WideString());
        fitBoxToPosture(false);
        stance = 1;
    } else if (posture_ == an::Crouch) {
        if (!canStandAt(position, false))
            return;
        removeAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
        setPosture(an::Stand, WideString());
        fitBoxToPosture(false);
        stance = 0;
    } else {
        return;
    }
    if (select) {
        selectedStance_ = stance;
        wantedStance_ = stance;
    }
}

void Actor::changePosture(const WideString& posture)
{
    if (posture_ == posture)
        return;
    if (posture == an::Prone) {
        wantedStance_ = 2;
        lowerStance(false);
    } else if (posture == an::Crouch) {
        wantedStance_ = 1;
        if (posture_ == an::Prone)
            raiseStance(false);
        else
            lowerStance(false);
    } else if (posture == an::Stand) {
        wantedStance_ = 0;
        raiseStance(false);
    }
}

void Actor::changePosture(int32_t stance)
{
    if (stance == 0)
        changePosture(an::Stand);
    else if (stance == 1)
        changePosture(an::Crouch);
    else if (stance == 2)
        changePosture(an::Prone);
}

void Actor::forcePosture(const WideString& posture)
{
    if (!isPostureName(posture) || posture == posture_)
        return;
    if (posture_ == an::Prone)
        removeAttributeEffect(Tables::proneModifiers(), false, 1.0f);
    else if (posture_ == an::Crouch)
        removeAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
    if (posture == an::Death)
        return;
    if (posture == an::Prone)
        addAttributeEffect(Tables::proneModifiers(), false, 1.0f);
    else if (posture == an::Crouch)
        addAttributeEffect(Tables::crouchModifiers(), false, 1.0f);
    const int32_t stance = postureStance(posture);
    selectedStance_ = stance;
    wantedStance_ = stance;
    posture_ = posture;
    setPosture(WideString(), WideString());
}

// ---- End of a sequence and return to rest

void Actor::onSequenceEnd()
{
    if (posture_ == an::Death) {
        World* world = postureWorld();
        // A plain death in a game being shown leaves a pool of blood; a violent death kind shows its own,
        // and a mission read with its dead already lying there brings their pools along. Every peer of a
        // game shows it (or plays it as though it did), single player or network alike, so all of them
        // make the pool and its draws.
        const bool pool = world != nullptr && deathType_.isEmpty() && itemType() != an::Dummy &&
            world->isGameShown() && world->readingMission == 0 && world->options.violenceLevel > 0;
        // The subject of a brain extraction has died: the scripts' condition on it now holds.
        if (world != nullptr && world->brainExtractionSubject == handle())
            world->brainExtractionComplete = 1;
        makeDead_ = 1;
        deathSequenceDone_ = 1;
        setNextEngineThink(0.0f);
        finishDeath();
        if (pool)
            if (Entity* effect = newCombatEffect())
                effect->showBloodPool(handle());
        return;
    }
    idleHoldTime_ = 0.0f;
    if (isPostureName(currentAction_)) {
        if (currentAction_ == an::Crouch && wantedStance_ == 0) {
            raiseStance(false);
            return;
        }
        if (currentAction_ == an::Crouch && wantedStance_ == 2) {
            lowerStance(false);
            return;
        }
        currentAction_ = WideString();
    } else if (isClimbing()) {
        setPosture(an::Climb, WideString());
        return;
    } else if (isGunTurretRace(itemType())) {
        setPosture(turretArmed_ != 0 ? an::Armed : an::Unarmed, WideString());
        return;
    }
    if (currentAction_ == an::Recoil)
        currentAction_ = WideString();
    const int32_t stance = postureStance(posture_);
    // A walk still being planned or waiting for its way to clear has not ended: the orders behind it wait
    // (a talk or a use behind an approach would otherwise start from where the walk paused), and so does a
    // change of stance.
    if (!orders_.empty() && orderDelay_ <= 0.0f && route_ == nullptr) {
        orderDelay_ = 0.0f;
        executeNextOrder();
        return;
    }
    if (selectedStance_ != stance && orders_.empty() && isIdle() && isMyTurn() && route_ == nullptr) {
        Order order;
        order.command.code = static_cast<uint8_t>(selectedStance_ == 2 ? 8 : selectedStance_ == 1 ? 9 : 10);
        queueOrder(order);
        executeNextOrder();
        return;
    }
    if (currentAction_ == an::BurrowIn)
        setPosture(an::Burrowed, WideString());
    else
        finishAction();
}

void Actor::resetPostureState()
{
    if (!isAlive())
        return;
    if (isSleeping() || unconscious_ != 0)
        setPosture(an::Fallenforward, WideString());
    else if (isGunTurretRace(itemType()))
        setPosture(turretArmed_ != 0 ? an::Armed : an::Unarmed, WideString());
    else
        setPosture(an::Breathe, WideString());
}

void Actor::finishAction()
{
    const float now = currentWorldTime();
    setNextEngineThink(now + 0.25f);
    Reason result;
    if (isGunTurretRace(itemType())) {
        setPosture(turretArmed_ != 0 ? an::Armed : an::Unarmed, WideString());
        return;
    }
    if (currentAction_.isEmpty()) {
        setPosture(an::Breathe, WideString());
        sequenceDelay = static_cast<uint16_t>(
            halcyx::toIntChecked(static_cast<float>(sequenceDelay) + 2.0f * status_.actionPoints, 0, 0xFFFF, 0));
        return;
    }
    const bool backward = currentAction_ == an::Fallback || currentAction_ == an::Fallenback;
    if (currentAction_ == an::Magic) {
        // A pending skill is carried out (or keeps waiting for its points, silently); else the use rustles,
        // is carried out and lets its targets go.
        if (!reachTarget_.isNull()) {
            result = applyPendingSkill();
            if (pendingActionCost_ > 0.0f)
                return;
        } else if (useTarget_.isValid()) {
            rustleSoundName_ = useTarget_.get()->getRustleSound();
            playSound(11);
            result = applyUse(usedItem_, useTarget_);
            useTarget_ = EntityHandle();
            usedItem_ = EntityHandle();
        }
        if (!isIdle() && !(currentAction_ == an::Magic)) {
            if (!result.isEmpty())
                result.post(handle());
            return;
        }
        setPosture(WideString(), WideString());
        idleHoldTime_ = now + 0.2f * status_.actionPoints;
    } else if (currentAction_ == an::Fallback || currentAction_ == an::Fallforward) {
        if (mustStayDown() || !canAfford(WideString("getup"), EntityHandle())) {
            setPosture(backward ? an::Fallenback : an::Fallenforward, WideString());
        } else {
            playSound(6);
            setPosture(backward ? an::Getupback : an::Getupforward, WideString());
            fitBoxToPosture(isFallen());
        }
    } else if (currentAction_ == an::Fallenback || currentAction_ == an::Fallenforward) {
        if (unconsciousTime_ == -1.0f)
            return;
        if (!mustStayDown() && canAfford(WideString("getup"), EntityHandle())) {
            playSound(6);
            unconscious_ = 0;
            unconsciousTime_ = 0.0f;
            setPosture(backward ? an::Getupback : an::Getupforward, WideString());
            fitBoxToPosture(isFallen());
        }
    } else if (currentAction_ == an::Burrowed) {
        return;
    } else {
        setPosture(WideString(), WideString());
        idleHoldTime_ = now + 0.2f * status_.actionPoints;
    }
    if (!result.isEmpty())
        result.post(handle());
}

// ---- Death kind

void Actor::deathKind(const WideString& damageType, int32_t count, int32_t damage, bool bloodyMess)
{
    deathType_ = WideString();
    if (violenceLevel() < 2) {
        World* world = postureWorld();
        if ((world != nullptr && world->isMultiplayerGame()) || !isRobotRace(raceIndex()))
            return;
    }
    if (damage < 20 && count < 4 && !bloodyMess)
        return;
    if (damageType == WideString("explode"))
        deathType_ = an::Explode;
    else if (damageType == WideString("electrical"))
        deathType_ = an::Electrify;
    else if (damageType == WideString("fire"))
        deathType_ = an::Fire;
    else if (damageType == WideString("energy"))
        deathType_ = lastAttackWeaponRange() >= 5.0f && count <= 3 ? an::Melt : an::Cutinhalf;
    else
        deathType_ = count > 3 ? an::Riddled : an::Bighole;
}

// ---- The weapons behind the sequences

WideString Actor::activeAnimationName()
{
    return getActiveItem().get()->getWeaponMode()->animationName;
}

float Actor::lastAttackWeaponRange()
{
    return lastMessage_.weapon.get()->getRange(lastMessage_.attacker);
}

} // namespace kyv
