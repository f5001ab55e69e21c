// The actor's side of injuries, knock-downs and critical effects: crippled
// body locations, falls and knock-outs, stuns, dropped and broken weapons,
// and the clumsy attacker who hits itself.
#include <algorithm>

#include "game/core/combat/Criticals.h"
#include "game/core/CombatMessage.h"
#include "game/core/Tables.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/World.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace an = actorname;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// A Reason with flag 0x01 and a key.
Reason keyedReason(const char* key)
{
    // The non-zero flag is what makes this a refusal for callers that test flags, as against the
    // empty Reason() returned on success.
    Reason reason(0x001);
    reason.key = WideString(key);
    return reason;
}

// The racial taunt kind of an injured body location (1..8).
int32_t tauntKindOf(int32_t location)
{
    // Indexed directly by location, so the caller must have checked the range first, as injure()
    // does. Entry 0 is only a filler. Both arms (4 and 5) share kind 8 and both legs (7 and 8)
    // share kind 10.
    static constexpr int32_t kinds[9] = {0, 5, 6, 7, 8, 8, 9, 10, 10};
    return kinds[location];
}

// The game clock in milliseconds; 0 outside a world.
int64_t injuryClockMs()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// A world coordinate in map units, truncated toward zero.
int32_t mapUnits(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value) * BaseEntity::MapUnitsPerWorldUnit);
}

// True when the box touches a placed tile or an entity other than the subject.
bool boxTouches(halcyx::MapManager& map, const halcyx::Integer3& minimum, const halcyx::Integer3& maximum,
                Entity& subject)
{
    halcyx::TouchSearch search(minimum, maximum, &subject);
    search.anyKind = 1;
    search.fullHeight = 1;
    map.runSearch(search);
    return search.result != nullptr;
}

// The angle in degrees between two directions; 0 when it cannot be worked out.
float degreesBetween(const Vector3& a, const Vector3& b)
{
    const float lengths = a.length() * b.length();
    // A vector without length has no direction, and the division below would be by zero.
    if (lengths == 0.0f)
        return 0.0f;
    const float cosine = a.dot(b) / lengths;
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return 0.0f;
    // 57.29578 is 180 divided by pi and turns radians into the degrees that knockDown() compares
    // with 90.
    return halcyx::strictAcos(cosine) * 57.29578f;
}

} // namespace

// ---- Condition

WideString Actor::getHealthStatusKey()
{
    // Without a positive maximum the fraction is 0 rather than a division by zero.
    const int32_t most = attributes_.final.derived.values[Derived::MaxHitPoints];
    const float fraction = most > 0 ? static_cast<float>(status_.hitPoints) / static_cast<float>(most) : 0.0f;
    const WideString key = Tables::healthStatusKey(fraction);
    // Actors that are not organic use a parallel set of keys, the same names with "robot" in
    // front.
    return isOrganic() ? key : WideString("robot") + key;
}

bool Actor::isSleeping()
{
    return attached_.get()->isSleeping();
}

float Actor::scaleKnockDownChance(float chance)
{
    return chance * knockDownChance_;
}

// With raw set the answer is the stored injury itself. Without it the Rabid trait hides the
// injury, though the mark stays in injured_. The other injury queries and isStunned() follow the
// same rule; this one covers two locations, 1 and 6.
bool Actor::isTorsoOrGroinInjured(bool raw)
{
    return (injured_[1] != 0 || injured_[6] != 0) && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isHeadInjured(bool raw)
{
    return injured_[2] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isEyesInjured(bool raw)
{
    return injured_[3] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isRightArmInjured(bool raw)
{
    return injured_[4] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isLeftArmInjured(bool raw)
{
    return injured_[5] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isLeftLegInjured(bool raw)
{
    return injured_[7] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isRightLegInjured(bool raw)
{
    return injured_[8] != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

bool Actor::isStunned(bool raw)
{
    return stunned_ != 0 && (raw || attributes_.final.otraits.value(OTraits::Rabid) == 0);
}

// Too much weight counts as well as death or a fall: with a carry maximum of 200 the actor is held
// only above 250, not at 250 exactly.
bool Actor::isIncapacitated()
{
    const float carryLimit = static_cast<float>(attributes_.final.derived.values[Derived::MaxCarryWeight]) * 1.25f;
    return !isAlive() || isFallen() || getTotalWeight() > carryLimit;
}

// ---- Injuries

Reason Actor::injure(int32_t location, int32_t& /*extra*/)
{
    // Locations run from 1 to 8. The check protects both the injured_ index and the taunt table.
    if (location < 1 || location > 8)
        return keyedReason("badLocation");
    // An actor that cannot be crippled gets the same answer as one whose location is crippled
    // already, so neither gains a second set of modifiers.
    if (injured_[static_cast<size_t>(location)] != 0 || isDudareZararor() || isGunTurret())
        return keyedReason("alreadyDone");
    // Actors that are not organic cannot be injured at locations 1 and 6, the pair behind
    // isTorsoOrGroinInjured().
    if (!isOrganic() && (location == 1 || location == 6))
        return Reason(Reason::CannotDoThat);
    injured_[static_cast<size_t>(location)] = 1;
    attached_.get()->getController().get()->sayRacialTaunt(handle(), tauntKindOf(location));
    // Only locations 2 and 3, head and eyes, add attribute modifiers here. The others leave just
    // the mark that the queries above read.
    if (location == 2)
        addAttributeEffect(headInjuryModifiers(), false, 1.0f);
    else if (location == 3)
        addAttributeEffect(eyeInjuryModifiers(), false, 1.0f);
    return Reason();
}

// ---- Falls, knock-outs and stuns

Reason Actor::knockDown(const Vector3& direction, int32_t damage, bool knockedOut, bool forced)
{
    if (isGunTurret())
        return Reason(Reason::DoesNothing);
    if (!forced && attributes_.final.perks.valueByName(WideString("stonewall")) != 0) {
        const uint32_t r = worldRandom().next();
        // The factor scales the roll by about 1/32768, so stonewall holds on a roll of 16384 or
        // more. It does not help an actor that is already unconscious.
        if (static_cast<float>(r) * 0.000030518f > 0.5f && unconscious_ == 0)
            return Reason(Reason::DoesNothing);
    }
    stopMoving(false);
    // Pushed from behind or the side the actor falls on its face; from the front it turns to the push and falls back.
    if (degreesBetween(orientation.row(2), direction) <= 90.0f) {
        orientation.setDirection(direction);
        updateFacing();
        setPosture(an::Fallforward, WideString());
    } else {
        // The direction is reversed so that the actor faces the blow: a push along (0, 0, -1)
        // against an actor facing (0, 0, 1) is 180 degrees off, and the actor ends up facing (0,
        // 0, 1) as it falls back.
        orientation.setDirection(direction * -1.0f);
        updateFacing();
        setPosture(an::Fallback, WideString());
    }
    playSound(7);
    // Follows setPosture(), because the box has to match the lying posture just chosen.
    fitBoxToPosture(true);
    if (knockedOut) {
        unconscious_ = 1;
        // Time adds up over repeated knock-outs: 12 points and then 8 give 20, less whatever has
        // run off in between. A plain knock-down clears the time only for a conscious actor, so it
        // does not cut a knock-out short.
        unconsciousTime_ += static_cast<float>(damage);
    } else if (unconscious_ == 0) {
        unconsciousTime_ = 0.0f;
    }
    // Halves the whole time, including what was left from an earlier knock-out: 20 becomes 10.
    if (!forced && attributes_.final.perks.valueByName(WideString("quickRecovery")) != 0)
        unconsciousTime_ *= 0.5f;
    return Reason();
}

Reason Actor::knockOut(int32_t& /*extra*/, bool forced, bool indefinitely)
{
    const int32_t rank = attributes_.final.perks.valueByName(WideString("boneHead"));
    if (!forced && rank != 0) {
        const uint32_t r = worldRandom().next();
        // Each rank lowers the roll needed to resist: above 0.5 at rank 1, above 0.25 at rank 2. A
        // roll of 0.3 therefore fails at rank 1 and resists at rank 2.
        if (static_cast<float>(r) * 0.000030518f > 0.5f / static_cast<float>(rank))
            return Reason(Reason::DoesNothing);
    }
    // Sets only the unconscious state and the action points; unlike knockDown() it starts no
    // falling posture.
    unconscious_ = 1;
    resetActionPoints(false);
    // A time of -1 marks a knock-out without a set end; otherwise it lasts 25.
    unconsciousTime_ = indefinitely ? -1.0f : 25.0f;
    return Reason();
}

void Actor::wakeUp()
{
    if (unconscious_ == 0)
        return;
    unconscious_ = 0;
    // Consciousness is back at once, but a random remainder of up to 4 is left in the timer.
    unconsciousTime_ = worldRandom().range(0.0f, 4.0f);
    finishAction();
}

bool Actor::isKnockedOut()
{
    return unconscious_ != 0 && !isAlive();
}

void Actor::getUp()
{
    // An actor already on its way up is left alone, so that a repeated call does not restart the
    // animation.
    if (!isAlive() || !isFallen() || currentAction_ == an::Getupback || currentAction_ == an::Getupforward)
        return;
    // Read before setPosture() replaces currentAction_, since the way the actor fell decides which
    // animation brings it up.
    const bool backward = currentAction_ == an::Fallback || currentAction_ == an::Fallenback;
    unconscious_ = 0;
    unconsciousTime_ = 0.0f;
    playSound(6);
    setPosture(backward ? an::Getupback : an::Getupforward, halcyx::WideString());
    // isFallen() is asked after the change of posture, so the box is fitted to the new one.
    fitBoxToPosture(isFallen());
}

void Actor::stunFor(int32_t seconds)
{
    if (!isAlive())
        return;
    // The modifiers go on once per stun. A further stun during the first only moves the end time,
    // so the penalties do not pile up.
    if (stunned_ == 0) {
        stunned_ = 1;
        addAttributeEffect(Tables::stunModifiers(), false, 1.0f);
    }
    // Extends a running stun and starts a new one from now: at clock 10000, an end of 12000 plus 3
    // seconds gives 15000, while a past end of 8000 gives 13000.
    finishStun_ = std::max(injuryClockMs(), finishStun_) + static_cast<int64_t>(seconds) * 1000;
}

// Sleep and unconsciousness hold the actor down at once. After that it tests for a free place to
// stand, and only when that test fails does it look for a vehicle on top.
bool Actor::mustStayDown()
{
    if (isSleeping() || unconscious_ != 0)
        return true;
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return false;
    halcyx::MapManager& map = world->entityMap();
    const halcyx::Integer3 extent(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y,
                                  box.maximum.z - box.minimum.z);
    auto above = [&extent](const halcyx::Integer3& corner) {
        return halcyx::Integer3(corner.x + extent.x, corner.y + extent.y, corner.z + extent.z);
    };
    // There are four map units to a world unit, and half the width is taken off to centre the box:
    // x 10 with a width of 3 gives 40 - 1.5 = 38.5, cut to 38.
    const int32_t lowX = halcyx::toIntChecked(static_cast<double>(position.x) * 4.0 - extent.x / 2.0);
    const int32_t lowZ = halcyx::toIntChecked(static_cast<double>(position.z) * 4.0 - extent.z / 2.0);
    const halcyx::Integer3 low(lowX, mapUnits(position.y), lowZ);
    if (!boxTouches(map, low, above(low), *this)) {
        // Room to stand: the actor may get up when there is ground a quarter unit below.
        const halcyx::Integer3 lower(lowX, mapUnits(position.y - 0.25f), lowZ);
        if (boxTouches(map, lower, above(lower), *this))
            return false;
    }
    // Reached when the place is blocked or has no ground under it. Neither is enough to keep the
    // actor down; only a vehicle that covers it does.
    halcyx::ListCollision search(box.minimum, box.maximum, this);
    map.runSearch(search);
    for (halcyx::MapObjectCore* object : search.results) {
        if (object->isPlacedTile() || (object->flags & 0x0001) != 0)
            continue;
        Entity& entity = entityOfMapObject(*object);
        if (entity.isVehicle() && entity.coversObject(handle()))
            return true;
    }
    return false;
}

// ---- Weapons

uint8_t Actor::getActiveHand()
{
    return currentHand_;
}

Reason Actor::dropWeaponInSlot(int32_t slot, int32_t& /*extra*/)
{
    if (slot < 0 || slot >= PlaceCount)
        return Reason(Reason::BadItem);
    EntityHandle item = placeItem(slot);
    Entity* weapon = item.get();
    // Unarmed weapons and weapons that cannot be removed are refused, so a critical effect cannot
    // take them from the hand.
    if (!item.isValid() || !weapon->isWeapon() || weapon->isUnarmedWeapon() || !weapon->canBeRemoved())
        return Reason(Reason::BadItem);
    EntityHandle removed;
    Reason result = unequipSlot(slot, removed);
    // unequipSlot() may have its own grounds to refuse; its reason is passed on and nothing
    // reaches the map.
    if (result.flags != 0)
        return result;
    if (!removed.isValid())
        return Reason(Reason::BadItem);
    if (auto* world = dynamic_cast<World*>(EntityWorld::current()))
        world->dropItemAt(removed, 1, position);
    return result;
}

Reason Actor::damageWeaponInSlot(int32_t slot, int32_t& /*extra*/)
{
    if (slot < 0 || slot >= PlaceCount)
        return Reason(Reason::BadItem);
    EntityHandle item = placeItem(slot);
    Entity* weapon = item.get();
    if (!item.isValid() || !weapon->isWeapon() || weapon->isUnarmedWeapon())
        return Reason(Reason::BadItem);
    // False means the weapon was not newly broken, so onUnequip() runs only for a break that took
    // effect.
    if (!weapon->markBroken())
        return keyedReason("alreadyDone");
    weapon->onUnequip(handle(), slot);
    return Reason();
}

// Fills a message in which the actor is both attacker and target, for hitSelf() and
// criticalSelf(). On false the message is not filled in, and the callers add to extra instead.
bool Actor::prepareSelfHit(CombatMessage& message)
{
    EntityHandle weapon = getActiveItem();
    Entity* item = weapon.get();
    const int32_t low = item->getMinDamage(handle());
    const int32_t high = item->getMaxDamage(handle());
    const int32_t loaded = item->getLoadedAmmoCount();
    halcyx::Random& rng = worldRandom();
    // With nothing loaded the range is 1 to 1 and gives one round. With 6 loaded, a draw of 4.7 is
    // cut to 4.
    const int32_t rounds =
        halcyx::toIntChecked(static_cast<double>(rng.range(1.0f, static_cast<float>(std::max(loaded, 1)))));
    // consumeAmmo() stands last so that ammunition is used only when every other condition holds.
    if (!weapon.isValid() || !item->isWeapon() || low == 0 || high == 0 || !item->consumeAmmo())
        return false;
    const Vector3 facing = orientation.row(2).normalized();
    message.attacker = handle();
    message.target = handle();
    message.weapon = weapon;
    // The origin lies two units ahead and the impact one, so takeDamage() sees a blow coming from
    // the front, against the actor's facing.
    message.origin = position + facing * 2.0f;
    message.impact = position + facing;
    // One damage roll is multiplied by the rounds before the cut: 7.5 with 3 rounds gives 22.5, so
    // 22.
    message.damage = halcyx::toIntChecked(
        static_cast<double>(rng.range(static_cast<float>(low), static_cast<float>(high)) * static_cast<float>(rounds)));
    message.hits = rounds;
    // Location 0 stands for no particular body part; injure() accepts only 1 to 8.
    message.location = 0;
    return true;
}

// Does the damage in one of two ways: a real hit through takeDamage(), which leaves extra alone,
// or 3 to 10 points added to extra for the caller when the weapon cannot be used.
Reason Actor::hitSelf(int32_t& extra)
{
    CombatMessage message;
    if (prepareSelfHit(message))
        takeDamage(message);
    else
        extra += halcyx::toIntChecked(static_cast<double>(worldRandom().range(3.0f, 10.0f)));
    return Reason();
}

// The harsher form of hitSelf(): the fallback adds 6 to 15, and a real hit also rolls for critical
// effects.
Reason Actor::criticalSelf(int32_t& extra)
{
    CombatMessage message;
    if (!prepareSelfHit(message)) {
        extra += halcyx::toIntChecked(static_cast<double>(worldRandom().range(6.0f, 15.0f)));
        return Reason();
    }
    halcyx::Random& rng = worldRandom();
    const float a = static_cast<float>(halcyx::toIntChecked(static_cast<double>(rng.range(1.0f, 100.0f))) + 1);
    const float b = rng.range(1.0f, a);
    // Two draws are summed. If a comes to 50, b may be 20.3, and with 30.2 from the second draw
    // the roll is 50.5, cut to 50. Sums above 100 are possible and are limited below.
    int32_t roll = halcyx::toIntChecked(static_cast<double>(rng.range(0.0f, 100.0f) + b));
    // betterCriticals works against its owner here: a roll of 50 becomes 60. HeavyHanded then
    // draws anew between 1 and that value, so it applies to the raised roll.
    if (attributes_.final.perks.valueByName(WideString("betterCriticals")) != 0)
        roll = halcyx::toIntChecked(static_cast<double>(static_cast<float>(roll) * 1.2f));
    if (attributes_.final.otraits.value(OTraits::HeavyHanded) != 0)
        roll = halcyx::toIntChecked(static_cast<double>(rng.range(1.0f, static_cast<float>(roll))));
    // Brings the roll into 1 to 100: 130 becomes 100 and 0 becomes 1.
    roll = roll > 99 ? 100 : roll <= 0 ? 1 : roll;
    rollCriticalHitEffects(message.effects.criticalHit, 0, roll);
    // The multiplier depends on the critical bits, so it has to follow the roll that sets them and
    // precede takeDamage().
    message.damage *= criticalDamageMultiplier(message.effects.criticalHit, handle());
    takeDamage(message);
    return Reason();
}

} // namespace kyv
