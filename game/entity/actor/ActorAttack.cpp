// The actor's attacks: the hit checks, the two attack requests, the fire
// frame that carries the attack record out, the combat noise the shot makes,
// reloading and the natural weapons.
#include <algorithm>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/core/WeaponLightTable.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackExecution.h"
#include "game/core/combat/Criticals.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/GameEvent.h"
#include "game/net/GameCommand.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Turns the actor to face a point; a point where it stands keeps the facing.
void faceAttackPoint(Entity& actor, const Vector3& point)
{
    const Vector3 difference = point - actor.position;
    // A zero difference has no direction to normalise, so it must return here.
    if (difference.x == 0.0f && difference.y == 0.0f && difference.z == 0.0f)
        return;
    actor.orientation.setDirection(difference.normalized());
    actor.updateFacing();
}

// The rounds one attack of the item takes: its mode's usage, at most what is loaded.
int32_t roundsForAttack(Entity& item)
{
    // With 3 rounds loaded and a usage of 5, the attack takes 3.
    return std::min(item.getLoadedAmmoCount(), item.getWeaponMode()->ammoUsage);
}

// The world's clock in milliseconds (0 outside a world).
int64_t attackClockMs()
{
    const EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// A map coordinate of a world coordinate, truncated toward zero.
int32_t attackMapUnits(float world)
{
    // One world unit is four map units: 2.6 becomes 10 and -2.6 becomes -10.
    return halcyx::toIntChecked(world * 4.0f);
}

// The entities within the radius of the centre, in the map's walk order, appended.
void searchSphere(const Vector3& centre, float radius, std::vector<EntityHandle>& found)
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr)
        return;
    // The box in map units bounds the search, while the centre and radius set below stay in world
    // units. The 1 added to each high corner makes up for the truncation, which would otherwise
    // cut off the last part of a unit.
    const halcyx::Integer3 low(attackMapUnits(centre.x - radius), attackMapUnits(centre.y - radius),
                               attackMapUnits(centre.z - radius));
    const halcyx::Integer3 high(attackMapUnits(centre.x + radius) + 1, attackMapUnits(centre.y + radius) + 1,
                                attackMapUnits(centre.z + radius) + 1);
    halcyx::SphereSearch search(low, high, nullptr);
    search.centre = centre;
    search.radius = radius;
    world->map().runSearch(search);
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
}

} // namespace

// ---- Hit checks

AttackCheck Actor::chanceToHitEntity(EntityHandle target, bool ignoreTargetBlock)
{
    Entity* targetEntity = target.get();
    return baseHitChance(*this, *targetEntity, targetEntity->position, *getActiveItem().get(), WideString(), false,
                         ignoreTargetBlock);
}

AttackCheck Actor::chanceToHitPoint(const Vector3& point)
{
    // There is no target here, so the null entity stands in for it, and blocking by a target is
    // always ignored.
    return baseHitChance(*this, *EntityHandle().get(), point, *getActiveItem().get(), WideString(), false, true);
}

// ---- The two requests

AttackCheck Actor::requestAttack(EntityHandle target, int32_t location, bool ignoreTargetBlock)
{
    // Prepares an attack without firing it: the checks run first, then the record is filled and
    // the posture started. The shot itself waits for attack() at the fire frame. A refused weapon
    // posts its reason before the actor has been stopped or turned.
    EntityHandle item = getActiveItem();
    Reason refused = checkWeaponUse(item);
    if (!refused.isEmpty()) {
        refused.post(handle());
        return AttackCheck();
    }
    AttackCheck check = chanceToHitEntity(target, ignoreTargetBlock);
    // This failure returns before stopMoving, so the actor keeps walking; any other failure of the
    // check has already stopped it.
    if ((check.failureFlags & AttackCheck::BadSequence) != 0)
        return check;
    stopMoving(true);
    Entity* targetEntity = target.get();
    // A sneaking target that is no friend may not be attacked, even if the hit check allowed it.
    if (!isFriendOf(target) && targetEntity->isSneaking()) {
        debugMessage("Client side cheating will cause MP games to go out of sync");
        check.failureFlags |= AttackCheck::BadTarget;
    }
    if (check.failureFlags != 0)
        return check;

    // Starting from an empty record keeps the hits, effects and damage of the previous attack out
    // of this one.
    attackRecord_ = CombatMessage();
    faceAttackPoint(*this, targetEntity->position);
    // The box is in map units, so a quarter turns its height into world units and a half finds the
    // middle: a box 8 units high gives 1.0. The impact is thus aimed at mid-height, taking the
    // position as the foot.
    const float halfHeight =
        static_cast<float>(targetEntity->box.maximum.y - targetEntity->box.minimum.y) * 0.25f * 0.5f;
    attackRecord_.attacker = handle();
    attackRecord_.target = target;
    attackRecord_.weapon = item;
    attackRecord_.impact = targetEntity->position + Vector3(0.0f, halfHeight, 0.0f);
    attackRecord_.location = location;
    attackRecord_.hits = roundsForAttack(*item.get());
    // Clearing the flag arms the fire frame; attack() sets it again and ignores further frames
    // until the next request.
    attackFired_ = 0;
    setPosture(WideString("Attack"), WideString());
    return check;
}

// The variant without a target. Movement stops before the check, so even a failed request halts
// the actor. The record's target is left unset, and on success a fresh AttackCheck is returned,
// not the one computed here.
AttackCheck Actor::requestAttackPoint(const Vector3& point)
{
    stopMoving(true);
    const AttackCheck check = chanceToHitPoint(point);
    if (check.failureFlags != 0)
        return check;
    EntityHandle item = getActiveItem();
    attackRecord_ = CombatMessage();
    faceAttackPoint(*this, point);
    attackRecord_.attacker = handle();
    attackRecord_.weapon = item;
    attackRecord_.impact = point + Vector3(0.0f, 0.5f, 0.0f);
    attackRecord_.location = Tables::bodyLocationIndex(WideString());
    attackRecord_.hits = roundsForAttack(*item.get());
    setPosture(WideString("Attack"), WideString());
    attackFired_ = 0;
    return AttackCheck();
}

// ---- The fire frame

Vector3 Actor::muzzlePoint(const halcyx::Integer3& offset)
{
    // The facing's own rotation turns the fire-frame offset with the actor.
    const Vector3 local(static_cast<float>(offset.x) * 0.25f, static_cast<float>(offset.y) * 0.25f,
                        static_cast<float>(offset.z) * 0.25f);
    // The offset is in map units, so the quarter above brings it to world units: 8 becomes 2.0.
    return position + orientation.transform(local);
}

// The light is an extra: an unknown name, an empty path or a file that does not load ends the
// method quietly, and the attack goes on.
void Actor::showMuzzleLight(const WeaponMode& mode)
{
    // A "Light FX" name the table does not know gives no light.
    const int32_t row = lightEffectIndex(mode.lightFx);
    if (row < 0)
        return;
    const WideString path = weaponLightPath(weaponLightEffects()[static_cast<size_t>(row)].muzzle);
    if (path.isEmpty())
        return;
    EntityHandle light = loadEntityFile(path, -1);
    if (!light.isValid())
        return;
    light->setAttached(handle());
    light->setAttachFrame(halcyx::Matrix34(Vector3(0.0f, 0.0f, 1.5f)));
}

// Carries out the prepared record. The order matters: facing before the muzzle point, the shot
// before its price and noise, and the spending of the weapon near the end, since the item may be
// destroyed there.
void Actor::attack(const halcyx::Integer3& offset)
{
    // A further fire frame for the same request must not shoot again. The flag is set even when
    // the record turns out to have no attacker.
    if (attackFired_ != 0)
        return;
    attackFired_ = 1;
    if (!attackRecord_.attacker.isValid())
        return;
    EntityHandle self = handle();
    EntityHandle target = attackRecord_.target;
    // The target may have moved since the request, so the actor turns again. This must precede
    // muzzlePoint, which uses the facing.
    if (target.isValid() && !(target.get()->position == position))
        faceAttackPoint(*this, target.get()->position);

    attackRecord_.origin = muzzlePoint(offset);
    EntityHandle weapon = attackRecord_.weapon;
    Entity* weaponEntity = weapon.get();
    // The mode is copied because it is still needed for the light and for spendWeapon, after the
    // weapon has been fired and its ammunition used.
    const WeaponMode mode = *weaponEntity->getWeaponMode();
    const bool killsItsUser = weaponEntity->killsUser();
    if (killsItsUser)
        status_.hitPoints = 1;

    fireWeapon(attackRecord_, mode.spread);

    // After a hit the attacker's controller speaks; after a miss it is the target's.
    if (attackRecord_.hits > 0)
        attached().get()->getController().get()->sayRacialTaunt(self, 1);
    else
        target.get()->attached().get()->getController().get()->sayRacialTaunt(target, 2);

    // If the shot has not already killed the user, it now takes one point more than it has left:
    // with 1 hit point, 2 damage. The record then names the actor as its own target, and the
    // noise, sneaking and alignment steps below read it that way.
    if (killsItsUser && isAlive()) {
        attackRecord_.target = self;
        attackRecord_.damage = status_.hitPoints + 1;
        attackRecord_.hits = 1;
        takeDamage(attackRecord_);
    }

    // The cost is negative because changeActionPoints adds what it is given. An overwatch shot
    // outside the actor's turn is free, which has to be settled before setOverwatch below clears
    // the flag.
    float cost = -static_cast<float>(weaponEntity->getAttackCost(self));
    if (!isMyTurn() && overwatch_ != 0)
        cost = 0.0f;
    bool keepOverwatch = false;
    if (attributes_.final.perks.valueByName(WideString("twitchGamer")) != 0) {
        // The draw is made on every peer, network session or not, to keep the generators in step.
        const float draw = static_cast<float>(worldRandom().next()) * 0.000030518f;
        const EntityWorld* world = EntityWorld::current();
        const bool networked = world != nullptr && world->isMultiplayerGame();
        // Outside a multiplayer game 2 % of shots are free and also leave overwatch standing.
        if (draw < 0.02f && !networked) {
            postReasonKey(self, WideString("twitchGamer"));
            cost = 0.0f;
            keepOverwatch = true;
        }
    }
    if (!keepOverwatch)
        setOverwatch(false);
    changeActionPoints(cost);

    broadcastCombatNoise(attackRecord_);

    if (isSneaking()) {
        GameCommand order;
        order.code = GameCommand::Attack;
        const bool failed = !sneakCheck(order).isEmpty();
        // The actor stays hidden only if the check passes and the target is dead. Sneaking is
        // asked again because the check may itself have ended it.
        if (failed || (isSneaking() && attackRecord_.target.get()->isAlive())) {
            setSneaking(false);
            postReasonKey(self, WideString("sneakRevealed"));
        }
    }

    if (attackRecord_.effects.criticalMiss != 0) {
        // A critical miss hurts the attacker itself, backward from its facing, and uses no ammunition.
        const int32_t selfDamage = applyCriticalMissEffects(attackRecord_.effects, self);
        applyDamage(self, 1, selfDamage, 0, weaponEntity->getDamageType(), orientation.row(2) * -1.0f);
        attackRecord_.post();
    } else {
        // Only a miss is posted from here; ammunition is used for hits and misses alike.
        if (attackRecord_.hits <= 0)
            attackRecord_.post();
        weapon.get()->consumeAmmo();
    }

    showMuzzleLight(mode);
    spendWeapon(weapon, mode);
    lowerAlignmentFor(attackRecord_.target);
}

void Actor::spendWeapon(EntityHandle weapon, const WeaponMode& mode)
{
    Entity* item = weapon.get();
    // A throw counts as such only for a weapon with a projectile and the throw animation, and not
    // when it was fumbled.
    const bool thrown = mode.hasProjectile != 0 && mode.animationName == WideString("Throw") && item->isWeapon() &&
        (attackRecord_.effects.criticalMiss & CombatMessage::MissFumble) == 0;
    // The actor's own fists and feet are never used up.
    if ((!thrown && mode.destroyOnUse == 0) || weapon == unarmedSlot1_ || weapon == unarmedSlot2_)
        return;
    // The used item leaves the hand and the next one of its kind from the pack takes its place.
    const int32_t hand = placeItem(PlaceHand2) == weapon ? PlaceHand2 : PlaceHand1;
    EntityHandle removed;
    refillSlot(hand, removed);
    // A thrown item is not destroyed here, even if its mode says it is used up; it has only left
    // the hand.
    if (!thrown)
        item->destroy();
}

// Attacking a friend costs 5 alignment, but only when a human player's actor attacks one belonging
// to a computer player. Entities that are always friends are exempt, and so are actors for which
// isZovuvAvi holds.
void Actor::lowerAlignmentFor(EntityHandle target)
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    Entity* other = target.get();
    if (world == nullptr || !target.isValid() || !isFriendOf(target))
        return;
    if (auto* targetActor = dynamic_cast<Actor*>(other); targetActor != nullptr && targetActor->isZovuvAvi())
        return;
    Player* own = world->playerAt(playerIndex());
    Player* theirs = world->playerAt(other->playerIndex());
    if (own == nullptr || theirs == nullptr || other->isAlwaysFriend())
        return;
    if (own->isHuman() && theirs->isComputer())
        world->lowerAlignment(playerIndex(), other->playerIndex(), 5);
}

// ---- Combat noise

void Actor::broadcastCombatNoise(const CombatMessage& record)
{
    EntityHandle attackerHandle = record.attacker;
    EntityHandle targetHandle = record.target;
    EntityHandle weaponHandle = record.weapon;
    Entity* attacker = attackerHandle.get();
    // The weapon's range sets how far the noise carries, within limits: a range of 5 is heard to
    // 10, one of 60 to 35.
    const float radius = std::clamp(weaponHandle.get()->getRange(attackerHandle), 10.0f, 35.0f);
    std::vector<EntityHandle> found;
    searchSphere(attacker->position, radius, found);
    if (record.hits > 0) {
        Vector3 near = attacker->position;
        const Vector3 toImpact = record.impact - near;
        if (toImpact.x != 0.0f || toImpact.y != 0.0f || toImpact.z != 0.0f) {
            // Width plus depth in map units, times a quarter for world units and another quarter,
            // gives half the average width: 3 by 3 gives 0.375. The distance to the impact is so
            // measured from about the edge of the attacker's box.
            const float step = static_cast<float>(attacker->box.maximum.x - attacker->box.minimum.x +
                                                  attacker->box.maximum.z - attacker->box.minimum.z) *
                0.25f * 0.25f;
            near = near + toImpact.normalized() * step;
        }
        // An impact at exactly the origin counts as not set.
        const bool impactSet = record.impact.x != 0.0f || record.impact.y != 0.0f || record.impact.z != 0.0f;
        // The second search is made only for an impact farther away than the radius; a nearer one
        // relies on the first.
        if (impactSet && (record.impact - near).length() > radius)
            searchSphere(record.impact, radius, found);
    }
    for (EntityHandle listener : found) {
        Entity* heard = listener.get();
        if (!heard->isActor() || !heard->attached().get()->isAI())
            continue;
        // Being in range is not enough: the listener must also see the attacker or the target.
        const bool seesAttacker = heard->seesEntity(record.attacker);
        if (!seesAttacker && !heard->seesEntity(record.target))
            continue;
        // The foe is the attacker if the listener is its enemy, otherwise the target. A listener
        // hostile to neither is passed over.
        const EntityHandle foe = heard->isEnemyOf(record.attacker) ? record.attacker : record.target;
        if (!foe.isValid() || !heard->isEnemyOf(foe))
            continue;
        // The event points at the one the listener sees, the attacker first, which need not be the
        // foe found above.
        EntityHandle source = seesAttacker ? attackerHandle : targetHandle;
        GameEvent::raiseHearCombat(listener, source, source.get()->position);
    }
}

// ---- Hands and reloading

EntityHandle Actor::getActiveItem()
{
    // currentHand_ doubles as the slot number of the hand in use.
    return getItemInSlot(currentHand_);
}

EntityHandle Actor::getOffHandItem()
{
    return getItemInSlot(currentHand_ == 0 ? PlaceHand2 : PlaceHand1);
}

// Finds ammunition in the pack and leaves the price and the loading to reloadWeapon. A weapon
// whose ammunition type is "None" reports success with nothing done; with no rounds to be found, a
// sound plays and NoAmmoLeft comes back.
UseResult Actor::reloadActiveWeapon()
{
    Entity* weapon = getActiveItem().get();
    if (!weapon->isWeapon())
        return Reason(Reason::BadItem);
    if (weapon->getAmmoType() == WideString("None"))
        return Reason();
    std::vector<EntityHandle> carried;
    getInventory().get()->listItems(carried);
    EntityHandle ammo = weapon->findAmmoIn(carried);
    if (!ammo.isValid()) {
        playSound(3);
        return Reason(Reason::NoAmmoLeft);
    }
    return reloadWeapon(currentHand_, ammo);
}

UseResult Actor::reloadWeapon(int32_t slot, EntityHandle ammo)
{
    Entity* weapon = getItemInSlot(slot).get();
    if (!weapon->isWeapon())
        return Reason(Reason::BadItem);
    const int32_t cost = Tables::ActionTypes::getCost(WideString("reload"), attributes_.final);
    // Having exactly the cost is enough. The points are checked before loading but paid only after
    // it succeeds, so a failed load is free.
    if (static_cast<float>(cost) > getActionPoints())
        return Reason(Reason::BadActionPoints);
    UseResult result = weapon->loadAmmo(handle(), ammo);
    if (result.flags == 0)
        changeActionPoints(-static_cast<float>(cost));
    return result;
}

bool Actor::activeItemCanFire()
{
    return getActiveItem().get()->canFire();
}

bool Actor::ranRecently()
{
    // Despite its name, timeSinceRun_ is used as a moment on the world's clock; ten seconds after
    // it the run no longer counts as recent.
    return attackClockMs() - timeSinceRun_ < 10000;
}

// This also drops an attack that was requested but not yet fired.
void Actor::clearCombatRecords()
{
    lastMessage_ = CombatMessage();
    attackRecord_ = CombatMessage();
}

// ---- Natural weapons

void Actor::updateNaturalWeapons()
{
    // Race, name, level, skill and attributes together choose the punch and the kick, so the
    // choice can change when any of them does; running this again replaces the old pair.
    const Attributes& own = attributes_.final;
    GameData::UnarmedFighter fighter;
    fighter.raceName = getRaceType();
    fighter.entityName = getName();
    fighter.level = getLevel();
    fighter.unarmed = own.skills.value(Skills::Unarmed);
    fighter.strength = own.stats.value(Stats::Strength);
    fighter.agility = own.stats.value(Stats::Agility);
    const int32_t punch = gameData.punchEntityFor(fighter);
    const int32_t kick = gameData.kickEntityFor(fighter);

    const auto load = [this](int32_t index, const std::vector<WideString>& names, const char* folder,
                             const char* complaint, EntityHandle& slot) {
        // A bad index keeps the weapon already in the slot. The negative test comes first because
        // the cast would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= names.size()) {
            debugMessage(complaint, getName().toUtf8().c_str(), getRaceType().toUtf8().c_str());
            return;
        }
        // The old weapon is destroyed before the handle is overwritten, since afterwards the slot
        // no longer leads to it.
        slot.get()->destroy();
        slot =
            loadEntityFile(halcyx::makePath(WideString("entities/weapons/"),
                                            WideString(folder) + names[static_cast<size_t>(index)], WideString(".ent")),
                           0);
    };
    load(punch, gameData.punchEntities, "Punches/", "Incorrect punch entity returned for %s, race %s", unarmedSlot1_);
    load(kick, gameData.kickEntities, "Kicks/", "Incorrect kick entity returned for %s, race %s", unarmedSlot2_);
    // This has to follow the loading, because a newly loaded entity needs the mark as well.
    unarmedSlot1_.get()->setCanBeRemoved(false);
    unarmedSlot2_.get()->setCanBeRemoved(false);
}

} // namespace kyv
