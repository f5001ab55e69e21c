// The brain's perception and combat choices: the target scan, the target
// rating and choice, the weapon, hand and fire mode, and the aimed location.
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackArea.h"
#include "game/core/combat/Bystander.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/BrainBody.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/world/NearestUnitSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Width plus depth of the entity's map box in map units.
float targetFootprint(const Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z));
}

// The distance between the two entities' edges, at least 0.001.
float targetEdgeDistance(Entity& a, Entity& b)
{
    // A map unit is a quarter of a world unit, so a sixteenth of width plus depth is the mean
    // half-width in world units. Two entities with boxes of 4 by 4 standing 5 apart give 5 - 16 *
    // 0.0625 = 4.
    const float gap =
        (a.getPosition() - b.getPosition()).length() - (targetFootprint(a) + targetFootprint(b)) * 0.0625f;
    return gap < 0.001f ? 0.001f : gap;
}

bool weaponUsable(const AttackCheck& check)
{
    // Only the NotUsable bit counts: a weapon whose check fails for some other reason still passes
    // as usable and can be chosen.
    return (check.failureFlags & BaseAI::NotUsable) == 0;
}

// The shapes whose area the weapon choice weighs.
bool isAreaShape(const WideString& shape)
{
    for (const char* name : {"Burst", "Spray", "Radial", "Cone", "Radius"})
        if (shape == WideString(name))
            return true;
    return false;
}

} // namespace

// ---- Target scan

void BaseAI::scanForTargets()
{
    Entity& unit = body();
    std::vector<EntityHandle> seenBefore;
    // The swap empties the list for the new scan and keeps the old one, which tells new sightings
    // from known ones below.
    seenBefore.swap(visibleEntities);

    Vector3 centre = unit.getPosition();
    float radius = 3.0f;
    if (sleeping == 0)
        Tables::maxThrowPoint(*unit.getAttributes(), unit.getPosition(), unit.orientation.row(2), centre, radius);

    const NearestUnitSearch enemies(attached_, centre, radius, true, NearestUnitSearch::Enemies);
    // With no hostile unit on the map every enemy is vacuously far away: the longest pause applies.
    const float time = now();
    if (enemies.nearest.isNull()) {
        nextTargetScan = time + 10.0f;
    } else {
        EntityHandle nearest = enemies.nearest;
        const float e = targetEdgeDistance(unit, *nearest.get());
        // The pause grows with the edge distance, compared squared: beyond 100 it is 10, beyond
        // about 70.7 it is 6, beyond 40 it is 4. An enemy at 50 gives 2500 and so 4; one nearer
        // than 40 leaves nextTargetScan as it stands.
        const float e2 = e * e;
        if (e2 > 10000.0f)
            nextTargetScan = time + 10.0f;
        else if (e2 > 5000.0f)
            nextTargetScan = time + 6.0f;
        else if (e2 > 1600.0f)
            nextTargetScan = time + 4.0f;
    }

    GameEventReceiver* receiver = squad().gameEventReceiver();
    for (EntityHandle candidate : enemies.inRange) {
        if (rateTarget(candidate) == 0.0f || !unit.canSee(candidate))
            continue;
        visibleEntities.push_back(candidate);
        bool known = false;
        for (EntityHandle old : seenBefore)
            known = known || old == candidate;
        if (highestDesire >= 6.5f && known)
            continue;
        if (receiver != nullptr)
            receiver->onGameEvent(
                GameEvent(WideString("seeTarget"), attached_, candidate, candidate.get()->getPosition(), 1.0f));
    }

    // Comes after the list is rebuilt, because the choice goes through visibleEntities.
    chooseTarget();

    // A Looter searches for corpses even when alert, among everyone's dead, and reports those that
    // hold an item with its tag; any other nature looks for its team's dead, and only while not
    // alert.
    const bool looter = nature == WideString("Looter");
    if (isAlert() && !looter)
        return;
    const NearestUnitSearch corpses(attached_, centre, radius, false,
                                    looter ? NearestUnitSearch::Everyone : NearestUnitSearch::Team);
    for (EntityHandle corpse : corpses.inRange) {
        Entity& dead = *corpse.get();
        if (dead.isAlive() || (looter && !dead.holdsItemTagged(itemTag)))
            continue;
        if (receiver != nullptr)
            receiver->onGameEvent(GameEvent(WideString("seeCorpse"), attached_, corpse, dead.getPosition(), 1.0f));
    }
}

// ---- Rating and choice

float BaseAI::rateTarget(EntityHandle target)
{
    Entity& unit = body();
    const int32_t feeling = unit.getFeelingTowards(target);
    Entity& candidate = *target.get();
    if (feeling >= 0 || candidate.isHidden())
        return 0.0f;
    auto* squadController = dynamic_cast<Controller*>(&squad());
    const float priority = squadController != nullptr ? squadController->getTargetPriority(attached_, target) : 0.1f;
    // A feeling of -4, a proximity of 0.5 and a priority of 0.3 give 0.5 + 0.2 + 0.25 + 0.1 =
    // 1.05. Without a Controller the priority is 0.1.
    float rating = 0.5f - 0.05f * static_cast<float>(feeling) + 0.5f * proximityTo(target) + priority / 3.0f;
    // The test for an empty tag keeps a candidate without a tag from matching a kill tag that is
    // not set.
    if (squadController != nullptr && !candidate.tagName().isEmpty() &&
        candidate.tagName() == squadController->getKillUnitTag())
        rating += 10.0f;
    return rating;
}

// Keeps the best candidate so far in currentTarget and targetRating, so the rating must be set to
// 0 before a round of calls, as chooseTarget does. The comparison is strict: at equal ratings the
// one considered first stays. The result is true on both paths and says nothing about whether the
// candidate was taken.
bool BaseAI::considerTarget(EntityHandle candidate)
{
    if (!candidate.get()->isAlive())
        return true;
    float rating = rateTarget(candidate);
    if (!body().canSee(candidate))
        rating *= 0.25f;
    if (rating > 0.0f && rating > targetRating) {
        currentTarget = candidate;
        targetRating = rating;
    }
    return true;
}

// Rates the current target, then the squad's suggestion, then the visible entities, and leaves the
// winner in currentTarget; false means that there is none and the handle is cleared. The order
// matters, as a tie goes to the earlier one, so the unit does not hop between equal targets.
bool BaseAI::chooseTarget()
{
    targetRating = 0.0f;
    bool skipped = false;
    if (moveFinished != 0 && roll() >= 0.5f) {
        BrainAdvice* squadAdvice = advice();
        skipped = squadAdvice != nullptr && !squadAdvice->aggressionHolds();
    }
    if (!skipped) {
        considerTarget(currentTarget);
        if (auto* squadController = dynamic_cast<Controller*>(&squad())) {
            EntityHandle suggested;
            squadController->suggestTarget(suggested, attached_, true);
            considerTarget(suggested);
        }
    }
    const std::vector<EntityHandle> visible = visibleEntities;
    for (EntityHandle candidate : visible)
        considerTarget(candidate);
    if (skipped || targetRating == 0.0f) {
        currentTarget = EntityHandle();
        return false;
    }
    // A rider is fought through its vehicle; the rating stays the rider's.
    EntityHandle ridden = currentTarget.get()->vehicle();
    if (ridden.isValid())
        currentTarget = ridden;
    return true;
}

// ---- Weapon, hand and fire mode

AttackCheck BaseAI::evaluateWeapon(EntityHandle target, const Vector3& targetPosition, EntityHandle item,
                                   const std::vector<EntityHandle>& items)
{
    const AttackCheck notUsable(0, 0, NotUsable);
    Entity& weapon = *item.get();
    if (!weapon.isWeapon())
        return notUsable;
    Entity& unit = body();
    if (unit.checkWeaponUse(item).flags != 0)
        return notUsable;
    if (!weapon.hasAmmoToFire() && weapon.findAmmoIn(items).isNull())
        return notUsable;
    // The qualified name is needed: the member hitChance would hide the free function.
    AttackCheck check = kyv::hitChance(unit, *target.get(), targetPosition, weapon, WideString());
    // NotUsable is reserved for the tests above, so the bit is cleared from the hit check; its
    // other flags stay for the caller. The cast is there because the & is worked out in int.
    check.failureFlags = static_cast<uint16_t>(check.failureFlags & ~NotUsable);
    return check;
}

// Compares the carried weapons first and then those lying near the unit, by the chance to hit the
// current target, which must be set. A weapon from the ground is picked up once, after the search,
// if it has won. The handle stays empty when no weapon passes.
EntityHandle BaseAI::findBestWeapon(const std::vector<EntityHandle>& items)
{
    Entity& unit = body();
    const Vector3 targetPosition = currentTarget.get()->getPosition();
    EntityHandle best;
    int32_t bestChance = 0;
    for (EntityHandle item : items) {
        if (!item.get()->isWeapon())
            continue;
        const AttackCheck e = evaluateWeapon(currentTarget, targetPosition, item, items);
        // With >= the later of two equal weapons wins, so a ground weapon at 60 replaces a carried
        // one at 60, and a chance of 0 is enough to be chosen.
        if (weaponUsable(e) && e.chance >= bestChance) {
            best = item;
            bestChance = e.chance;
        }
    }
    bool fromGround = false;
    if (EntityWorld* world = EntityWorld::current()) {
        // The reach is the unit's mean half-width plus 2: a box of 4 by 4 gives 8 / 16 + 2 = 2.5.
        const float r = targetFootprint(unit) * 0.25f * 0.25f + 2.0f;
        const Vector3 at = unit.getPosition();
        auto q = [](float v) { return halcyx::toIntChecked(v * 4.0f); };
        halcyx::SphereSearch search(halcyx::Integer3(q(at.x - r), q(at.y - r), q(at.z - r)),
                                    halcyx::Integer3(q(at.x + r), q(at.y + r), q(at.z + r)), nullptr);
        search.centre = at;
        search.radius = r;
        world->entityMap().runSearch(search);
        for (halcyx::MapObjectCore* object : search.results) {
            if ((object->kind & halcyx::MapObjectCore::KindPlacedTile) != 0)
                continue;
            Entity& lying = entityOfMapObject(*object);
            // A vehicle's mounted weapon stands on the map with its vehicle: it is no weapon lying there.
            if (!lying.isWeapon() || lying.isVehicleWeapon())
                continue;
            const AttackCheck e = evaluateWeapon(currentTarget, targetPosition, lying.handle(), items);
            if (weaponUsable(e) && e.chance >= bestChance) {
                best = lying.handle();
                bestChance = e.chance;
                fromGround = true;
            }
        }
    }
    if (fromGround)
        unit.pickUp(best, best.get()->getQuantity());
    return best;
}

EntityHandle BaseAI::chooseWeapon()
{
    Entity& unit = body();
    const float time = now();
    // Within 2 of the last check the weapon in hand stands, so the search and the changes of
    // equipment below do not run at each call.
    if (time - weaponCheckTime < 2.0f)
        return unit.getActiveItem();
    weaponCheckTime = time;

    BrainBody* ops = bodyOps();
    std::vector<EntityHandle> items;
    unit.listItems(items);
    const Vector3 targetPosition = currentTarget.get()->getPosition();
    const auto otherHand = [&] { return 1 - static_cast<int32_t>(unit.getActiveHand()); };

    EntityHandle a = unit.getActiveItem();
    EntityHandle b = unit.getItemInSlot(otherHand());
    AttackCheck eA = evaluateWeapon(currentTarget, targetPosition, a, items);
    AttackCheck eB = evaluateWeapon(currentTarget, targetPosition, b, items);
    // An unusable weapon is taken out and the slot read again, since its content may have changed
    // and the hand choice below needs a fresh check of it.
    if (!weaponUsable(eA) && a.isValid()) {
        EntityHandle removed;
        unit.unequipSlot(unit.getActiveHand(), removed);
        a = unit.getActiveItem();
        eA = evaluateWeapon(currentTarget, targetPosition, a, items);
    }
    if (!weaponUsable(eB) && b.isValid()) {
        EntityHandle removed;
        unit.unequipSlot(otherHand(), removed);
        b = unit.getItemInSlot(otherHand());
        eB = evaluateWeapon(currentTarget, targetPosition, b, items);
    }

    bool switchHands = false;
    // A usable weapon with a range under 5 gives way to a usable one in the other hand if that
    // one's range is over 5, or else on a roll below 0.3: ranges 2 and 20 switch at once, 2 and 3
    // need the roll.
    if (weaponUsable(eA)) {
        if (a.get()->getRange(attached_) < 5.0f && weaponUsable(eB))
            switchHands = b.get()->getRange(attached_) > 5.0f || roll() < 0.3f;
    } else if (weaponUsable(eB)) {
        switchHands = true;
    }
    if (switchHands && ops != nullptr)
        ops->switchHand();

    EntityHandle current = unit.getActiveItem();
    EntityHandle better = findBestWeapon(items);
    if (better.isValid() && current.get()->getRange(attached_) < better.get()->getRange(attached_)) {
        EntityHandle replaced;
        if (unit.equipItem(better, replaced, unit.getActiveHand(), false).flags != 0 &&
            unit.pickUp(better, 1).flags == 0)
            unit.equipItem(better, replaced, unit.getActiveHand(), false);
        current = unit.getActiveItem();
    }
    Entity& weapon = *current.get();

    if (unit.isCyborg()) {
        EntityHandle ammo = weapon.findAmmoIn(items);
        const int32_t total = weapon.getLoadedAmmoCount() + ammo.get()->getQuantity();
        if (lastAmmo == -1) {
            lastAmmo = total;
            weapon.setModeIndex(0);
        }
        halcyx::Random& own = random();
        const float u1 = own.unit();
        const float u2 = own.unit();
        // Squaring the second roll favours small steps. k can be 0, and then the mode changes even
        // if no shot was fired since the last change.
        const int32_t k = (u1 >= 0.1f ? 1 : 0) + halcyx::toIntChecked(3.0f * u2 * u2);
        // lastAmmo moves on only when the mode changes, so the difference is what was spent or
        // gained since then.
        if (std::abs(lastAmmo - total) >= k) {
            weapon.cycleMode(false);
            lastAmmo = total;
            sideStepAllowed = 1;
        }
        return unit.getActiveItem();
    }

    if (!weapon.selectStrongestMode())
        return unit.getActiveItem();
    if (weapon.findAmmoIn(items).get()->getQuantity() < 10) {
        weapon.selectEconomicalMode();
        return unit.getActiveItem();
    }

    // The area check: an area mode that endangers friends more than enemies gives way to the lightest one.
    Entity& armed = *unit.getActiveItem().get();
    if (!armed.isWeapon())
        return unit.getActiveItem();
    const WeaponMode* mode = armed.getWeaponMode();
    WideString shape = mode != nullptr ? mode->spread : WideString();
    if (armed.getDamageRadius() > 0.0f)
        shape = WideString("Radius");
    if (!isAreaShape(shape))
        return unit.getActiveItem();
    // Hostile feelings add and friendly ones subtract, weighted by chance: an enemy at -5 with 60
    // gives +30, a friend at 5 with 80 gives -40, and the sum of -10 selects the economical mode.
    // A sum of 0 keeps the strong one.
    float score = 0.0f;
    for (EntityHandle handle : collectAttackArea(unit, armed, targetPosition, shape)) {
        Entity& x = *handle.get();
        if (!x.isAlive() || handle == attached_)
            continue;
        const int32_t feeling = unit.getFeelingTowards(handle);
        if (feeling == 0)
            continue;
        AttackCheck c;
        if (shape == WideString("Spray"))
            c = shapeHitChance(unit, targetPosition, x, armed);
        else if ((shape == WideString("Burst") && handle == currentTarget) || shape == WideString("Radius"))
            c = kyv::hitChance(unit, x, targetPosition, armed, WideString());
        else
            c = bystanderHitChance(unit, targetPosition, x, armed);
        if (c.failureFlags == 0)
            score += -0.1f * static_cast<float>(feeling) * static_cast<float>(c.chance);
    }
    if (score < 0.0f)
        armed.selectEconomicalMode();
    return unit.getActiveItem();
}

// ---- Aimed location

WideString BaseAI::chooseAimedLocation(int32_t chance)
{
    // Returns a body location, or an empty name for an attack without one. The rules below run
    // from weakest to strongest, and each may overwrite the one before: arm, then head or eyes,
    // then legs, with a random location if none applied.
    Entity& unit = body();
    const int32_t intelligence = unit.getAttributes()->stats.value(Stats::Intelligence);
    if (intelligence < 5 || chance < 50)
        return WideString();
    if (unit.rollStat(WideString("intelligence"), 5))
        return WideString();
    Entity& weapon = *unit.getActiveItem().get();
    if (!weapon.setAiming(true))
        return WideString();
    if (unit.getActionPoints() < static_cast<float>(weapon.getAttackCost(attached_))) {
        if (turnBased())
            weapon.setAiming(false);
        return WideString();
    }
    Entity& target = *currentTarget.get();
    const float e = targetEdgeDistance(unit, target);
    WideString location;
    if (e > 15.0f && roll() < 0.3f &&
        weapon.getRange(attached_) < target.getActiveItem().get()->getRange(currentTarget)) {
        const uint8_t hand = target.getActiveHand();
        if (hand == 1)
            location = WideString("Left Arm");
        else if (hand == 0)
            location = WideString("Right Arm");
    }
    if ((intelligence > 8 || e < 2.0f) && chance > 80)
        location = WideString(roll() >= 0.5f ? "Head" : "Eyes");
    // Stands last so that it wins over the others: with 20 hit points left against an average
    // damage of 25 the unit goes for the legs.
    if (unit.getHitPoints() < target.getActiveItem().get()->getAverageDamage())
        location = WideString(roll() >= 0.5f ? "Left Leg" : "Right Leg");
    if (location.isEmpty()) {
        const float v = BrainWorld::current().worldRandom().range(1.0f, 9.0f);
        location = Tables::bodyLocationName(halcyx::toIntChecked(v));
    }
    return location;
}

} // namespace kyv
