// What an actor does with its hands: the touch and hand-over reach tests,
// the active hand, moving items between places, pack and map, booby traps on
// what it opens or takes, whether it may use an item, using things, picking
// up and the effects that work on it.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/net/GameCommand.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The result is null both when there is no current world and when the current one is not a World,
// so callers check it before use.
World* itemWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// The x-plus-z size of an entity's box, in map units.
int32_t bodySize(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return (box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z);
}

// The distance between the two positions less a quarter of each body's x-plus-z size (in world units);
// at least 0.001. Sets `same` when the positions coincide.
float reachGap(Entity& actor, Entity& target, bool& same)
{
    const halcyx::Vector3 d = target.position - actor.position;
    same = d.x == 0.0f && d.y == 0.0f && d.z == 0.0f;
    // The first 0.25 takes the quarter and the second converts map units to world units. Two boxes
    // of 4 by 4 map units give (8 + 8) * 0.0625 = 1.0, so centres 1.8 apart leave a gap of 0.8,
    // which canReach accepts.
    const float bodies = static_cast<float>(bodySize(actor) + bodySize(target)) * 0.25f * 0.25f;
    return std::max(d.length() - bodies, 0.001f);
}

// The 0x1 flag makes the result count as a refusal wherever callers test flags, and the key
// selects the message.
Reason keyed(const char* key)
{
    Reason result(0x1);
    result.key = WideString(key);
    return result;
}

// Puts units back on the map at a position (the world's free spot near it); the null handle without a world.
EntityHandle putOnMap(EntityHandle item, int32_t count, const halcyx::Vector3& position)
{
    World* world = itemWorld();
    return world != nullptr ? world->dropItemAt(item, count, position) : EntityHandle();
}

EntityHandle liftFromMap(EntityHandle item, int32_t count)
{
    World* world = itemWorld();
    return world != nullptr ? world->takeFromMap(item, count) : EntityHandle();
}

// The index of the player record an entity names; -1 when none (negative or past the end of the list).
int32_t playerRecord(Entity& entity)
{
    World* world = itemWorld();
    const int32_t index = entity.playerIndex();
    // The sign is tested before the cast, since a negative index converted to size_t would look
    // enormous rather than invalid.
    if (world == nullptr || index < 0 || static_cast<size_t>(index) >= world->players.size())
        return -1;
    return index;
}

} // namespace

// ---- Reach

bool Actor::canReach(EntityHandle target)
{
    // This is the touch test for picking up and bare-handed use: an entity off the map fails
    // whatever its position, and sight is left to the caller.
    Entity* other = target.get();
    if (!other->isPlacedOnMap())
        return false;
    bool same = false;
    const float gap = reachGap(*this, *other, same);
    return same || gap <= 1.0f;
}

Reason Actor::checkReach(EntityHandle target)
{
    Entity* other = target.get();
    bool same = false;
    const float gap = reachGap(*this, *other, same);
    // The hand-over range is four times the touch range but also needs a line of sight. Unlike
    // canReach, it does not ask whether the target is placed on the map.
    if ((same || gap <= 4.0f) && canSee(target))
        return Reason();
    return keyed("outOfRange");
}

// ---- Hands and places

void Actor::setActiveHand(int32_t hand)
{
    // A number other than 0 or 1 is ignored, because currentHand_ is also used as a place index.
    if (hand != 0 && hand != 1)
        return;
    currentHand_ = static_cast<uint8_t>(hand);
    if (currentAction_ != actorname::Attack)
        setPosture(currentAction_, WideString());
}

void Actor::toggleActiveHand()
{
    currentHand_ = currentHand_ == 0 ? 1 : 0;
    // Toggling applies the posture again only when the actor is idle, whereas setActiveHand does
    // so during anything but an attack.
    if (isIdle())
        setPosture(currentAction_, WideString());
}

bool Actor::isEquipped(EntityHandle item)
{
    // Without this test a null handle would compare equal to an empty place and count as equipped.
    if (!item.isValid())
        return false;
    for (int32_t place = 0; place < PlaceCount; ++place) {
        if (placeItem(place) == item)
            return true;
    }
    return false;
}

bool Actor::isEquippedTagged(const WideString& tag)
{
    for (int32_t place = 0; place < PlaceCount; ++place) {
        EntityHandle held = placeItem(place);
        if (held.isValid() && held.get()->tagName() == tag)
            return true;
    }
    return false;
}

bool Actor::carriesItem(EntityHandle item)
{
    return inventory_.get()->holdsItem(item);
}

// This covers both the equipment places and the inventory, while carriesItem asks the inventory
// alone.
bool Actor::containsItem(EntityHandle item)
{
    return isEquipped(item) || inventory_.get()->containsItem(item);
}

bool Actor::carriesTagged(const WideString& tag)
{
    return inventory_.get()->holdsItemTagged(tag);
}

void Actor::listItems(std::vector<EntityHandle>& items)
{
    inventory_.get()->listItems(items);
}

// ---- Moving items

UseResult Actor::stowItem(EntityHandle item, EntityHandle& moved)
{
    for (int32_t place = 0; place < PlaceCount; ++place) {
        // The validity test keeps a null item from matching the first empty place. An item that is
        // not equipped gives an empty result and leaves moved untouched.
        if (item.isValid() && placeItem(place) == item)
            return unequipToInventory(place, moved);
    }
    return UseResult();
}

void Actor::storeDisplaced(EntityHandle displaced)
{
    if (!displaced.isValid())
        return;
    EntityHandle stack;
    if (addItem(displaced, stack, 1, true).flags == 0)
        return;
    // A full pack: the displaced item goes onto the map at the actor rather than being lost.
    putOnMap(displaced, displaced.get()->getQuantity(), position);
}

UseResult Actor::equipFromInventory(EntityHandle item, EntityHandle& moved, int32_t slot)
{
    if (!item.get()->isTakeable())
        return UseResult();
    // One unit is split off first, and from here on moved, not item, is what gets equipped or put
    // back.
    UseResult taken = removeItem(item, moved, 1, 0);
    if (taken.flags != 0)
        return taken;
    EntityHandle displaced;
    UseResult placed = equipItem(moved, displaced, slot, false);
    if (placed.flags != 0) {
        EntityHandle stack;
        // A refused item returns to the inventory, and the caller receives the refusal from
        // equipItem, not the outcome of this return.
        addItem(moved, stack, 1, true);
        return placed;
    }
    storeDisplaced(displaced);
    return placed;
}

UseResult Actor::equipFromMap(EntityHandle item, EntityHandle& moved, int32_t slot, bool skipReach)
{
    if (!skipReach && !canReach(item))
        return UseResult(Reason::BadReachRange);
    // The trap is checked before anything is lifted, so a trapped item stays on the map when the
    // attempt stops here.
    Reason trapped = checkBoobyTrap(item);
    if (trapped.flags != 0)
        return trapped;
    moved = liftFromMap(item, 1);
    EntityHandle displaced;
    UseResult placed = equipItem(moved, displaced, slot, false);
    if (placed.flags != 0) {
        // The item goes back near its own position, not the actor's.
        putOnMap(moved, 1, moved.get()->position);
        return placed;
    }
    storeDisplaced(displaced);
    return placed;
}

UseResult Actor::takeFromMap(EntityHandle item, EntityHandle& moved, int32_t count, bool skipReach)
{
    if (!skipReach && !canReach(item))
        return UseResult(Reason::BadReachRange);
    Reason trapped = checkBoobyTrap(item);
    if (trapped.flags != 0)
        return trapped;
    moved = liftFromMap(item, count);
    // The position is noted before addItem, which replaces moved with the resulting stack. On a
    // refusal, taken and where still say what to put back and where.
    const halcyx::Vector3 where = moved.get()->position;
    EntityHandle taken = moved;
    UseResult added = addItem(taken, moved, count, false);
    if (added.flags != 0)
        putOnMap(taken, count, where);
    return added;
}

UseResult Actor::dropCarriedItem(EntityHandle item, EntityHandle& moved, int32_t count)
{
    UseResult removed = removeItem(item, moved, count, 0);
    // On success moved ends up as whatever the map drop returned, so callers should use it rather
    // than the handle they passed in.
    if (removed.flags == 0)
        moved = putOnMap(moved, count, position);
    return removed;
}

UseResult Actor::dropFromSlot(int32_t slot, EntityHandle& moved)
{
    UseResult removed = unequipSlot(slot, moved);
    if (removed.flags == 0 && moved.isValid())
        moved = putOnMap(moved, 1, position);
    return removed;
}

UseResult Actor::dropEquippedItem(EntityHandle item, EntityHandle& moved)
{
    if (!item.isValid())
        return UseResult(Reason::BadItem);
    // Places are compared through placeItem, so an empty hand's body weapon never matches and
    // cannot be dropped.
    for (int32_t place = 0; place < PlaceCount; ++place) {
        if (placeItem(place) == item)
            return dropFromSlot(place, moved);
    }
    return UseResult(Reason::BadItem);
}

UseResult Actor::dropItem(EntityHandle item, EntityHandle& moved, int32_t count)
{
    // Equipped items are looked for first, and for those count is ignored: the place is emptied as
    // a whole.
    if (isEquipped(item))
        return dropEquippedItem(item, moved);
    if (carriesItem(item))
        return dropCarriedItem(item, moved, count);
    return UseResult(Reason::BadItem);
}

UseResult Actor::releaseItem(EntityHandle item, EntityHandle& released)
{
    // The whole stack is released, and a quantity of 0 or less is still asked for as one.
    return removeItemForTransfer(item, released, std::max(item.get()->getQuantity(), 1));
}

UseResult Actor::removeItemForTransfer(EntityHandle item, EntityHandle& moved, int32_t count)
{
    // The inventory is tried first. An equipped item leaves its place whole, whatever count says.
    if (carriesItem(item))
        return removeItem(item, moved, count, 0);
    if (isEquipped(item))
        return removeEquippedItem(item, moved);
    return UseResult(Reason::BadItem);
}

// Takes the used item out of the hand through removed and, if the inventory holds another of its
// kind, puts a fresh one in its place. With one grenade in hand and three carried, the caller gets
// one to use, one stays in hand and two are carried.
UseResult Actor::refillSlot(int32_t slot, EntityHandle& removed)
{
    // Only an item the hand holds is refilled; an empty hand's natural weapon is never used up.
    EntityHandle current = placeItem(slot);
    if (!current.isValid())
        return UseResult(Reason::BadItem);
    EntityHandle replacement;
    std::vector<EntityHandle> carried;
    listItems(carried);
    for (EntityHandle& held : carried) {
        if (!held.get()->isSameKind(current))
            continue;
        EntityHandle unit;
        if (removeItem(held, unit, 1, 0).flags == 0) {
            // The carried unit pays for the replacement: it is destroyed and the item in hand is
            // cloned, so the total does not grow.
            unit.get()->destroy();
            replacement = current.get()->clone();
        }
        break; // only the first item of the kind is tried
    }
    // The hand is emptied before the clone is equipped, so equipItem finds no item there to
    // displace.
    UseResult taken = removeEquippedItem(current, removed);
    if (!replacement.isValid())
        return taken;
    // The clone copies an item about to be used, so its applied mark is reset.
    replacement.get()->setBeenApplied(false);
    EntityHandle displaced;
    return equipItem(replacement, displaced, slot, true);
}

// ---- Booby traps

Reason Actor::checkBoobyTrap(EntityHandle target)
{
    Entity* object = target.get();
    if (!object->hasTrap())
        return Reason();
    Reason result;
    // A trap the actor has already found goes off when the same target is touched again. The first
    // touch can return trapFound, and the second moves the trap to the actor and detonates it.
    if (trapLink_ == target) {
        Entity* trap = object->trap().get();
        trap->position = position;
        trap->updateMapPlacement();
        trap->detonate();
        result = keyed("trapBooby");
    } else if (object->trap().get()->detectTrap(handle())) {
        trapLink_ = target;
        result = keyed("trapFound");
    } else {
        result = keyed("trapBooby");
    }
    // Each outcome with a trap has flags set, so callers stop whether the trap was found or went
    // off. A target without a trap returned an empty result earlier.
    result.thing = object->trap();
    result.user = handle();
    return result;
}

// ---- Whether the actor may use an item

UseResult Actor::checkWeaponUse(EntityHandle item)
{
    Entity* used = item.get();
    UseResult result;
    // The tests run in a fixed order and the first failure supplies the key: item type,
    // requirements, broken item, then injuries to the limb that would use it.
    if (!canUseItemType(itemType(), used->itemType(), posture_)) {
        result = keyed("itemNotAllowed");
    } else {
        bool met = false;
        Attributes& final = attributes_.final;
        if (used->isWeapon()) {
            int32_t bonus = 0;
            const WideString& skill = used->getWeaponMode()->weaponSkill;
            if (isStanding() && final.perks.valueByName(WideString("bracing")) != 0 &&
                (skill == WideString("bigGuns") || skill == WideString("energyWeapons")))
                bonus = 2;
            // Strength is raised only for the comparison. With weaponHandling at 1 the raise is 3,
            // and a standing actor with bracing and a bigGuns weapon gets 3 + 2 = 5.
            const int32_t raise = 3 * final.perks.valueByName(WideString("weaponHandling")) + bonus;
            final.stats.values[Stats::Strength] += raise;
            met = used->meetsRequirements(final);
            // The raise was written into the live attributes, so the same amount must come off
            // before anything else reads them. Do not add a return between the two changes.
            final.stats.values[Stats::Strength] -= raise;
        } else {
            met = used->meetsRequirements(final);
        }
        if (!met)
            result = keyed("badRequirements");
        else if (used->isBroken())
            result = keyed("brokenItem");
        else if (item.isValid() && placeItem(PlaceHand1) == item && isLeftArmInjured(false))
            result = keyed("leftArmBroken");
        else if (item.isValid() && placeItem(PlaceHand2) == item && isRightArmInjured(false))
            result = keyed("rightArmBroken");
        else if (item.isValid() && item == unarmedSlot1_ && isLeftArmInjured(false))
            result = keyed("leftArmBroken");
        else if (item.isValid() && item == unarmedSlot2_ && (isRightLegInjured(false) || isLeftLegInjured(false)))
            result = keyed("legBroken");
    }
    // These fields are filled on success as well, so callers must judge by flags and not by
    // whether a user is set.
    result.thing = item;
    result.user = handle();
    return result;
}

// ---- Using things

Reason Actor::orderUseOn(EntityHandle item, EntityHandle target, bool flag)
{
    Order order;
    order.command.code = GameCommand::Use;
    order.command.handleA = target;
    order.command.handleB = item;
    order.command.parameter = GameCommand::parameterWord(0, flag ? 1u : 0u);
    Reason result = orderUse(order);
    // An AI-controlled actor starts its next queued order at once. For other actors this call does
    // not start one itself.
    if (attached_.get()->isAI() && !orders_.empty())
        executeNextOrder();
    return result;
}

Reason Actor::applyUse(EntityHandle item, EntityHandle target)
{
    Entity* targetEntity = target.get();
    // A null item means bare hands. That use needs touch range and sight, and a trap on the target
    // is dealt with before it opens or reacts.
    if (!item.isValid()) {
        if (!canReach(target) || !canSee(target))
            return Reason(Reason::BadReachRange);
        Reason trapped = checkBoobyTrap(target);
        if (trapped.flags != 0)
            return trapped;
        if (targetEntity->isDead() || (targetEntity->isActor() && playerRecord(*targetEntity) == playerRecord(*this))) {
            World* world = itemWorld();
            if (world != nullptr && world->handler != nullptr)
                world->handler->openLoot(handle(), target);
            // The loot source is recorded even without a screen handler. While lootSource_ is
            // valid, think does not end the turn of a unit out of action points.
            setLootSource(target);
            return Reason();
        }
        return targetEntity->use(handle(), target);
    }

    Entity* used = item.get();
    // A collectable item must be among the actor's own things, while one that cannot be collected
    // may be used without owning it.
    if (used->isCollectable() && !hasItem(item))
        return Reason(Reason::CannotDoThat);
    if (used->isBroken())
        return keyed("brokenItem");
    Reason trapped = checkBoobyTrap(item);
    if (trapped.flags != 0)
        return trapped;
    // A dead target accepts only traps; other items stop here, before any unit is spent.
    if (!used->isTrap() && targetEntity->isDead())
        return Reason(Reason::DoesNothing);
    // A trap is laid only where its laying check allows, before it leaves the hand or the pack.
    if (used->isTrap() && !used->allowsInteraction(handle(), target))
        return keyed(used->layingBlockedByTrap(handle(), target) ? "trapCannotLay" : "trapCannot");
    // By default the item itself is used. Hand -1 means nothing was taken from a hand, which
    // keepUnlaidTrap relies on later.
    EntityHandle unit = item;
    int32_t hand = -1;
    if (used->isSpentOnUse()) {
        Reason spent;
        if (isEquipped(item)) {
            // The active hand is preferred when it holds the item; otherwise the other one is
            // taken, so currentHand_ 0 gives 1. The number serves directly as the place to refill.
            hand = placeItem(currentHand_) == item ? currentHand_ : (currentHand_ == 0 ? 1 : 0);
            spent = refillSlot(hand, unit);
        } else {
            spent = removeItemForTransfer(item, unit, 1);
        }
        if (spent.flags != 0)
            return spent;
    }
    // The use is called on the unit split off above, so the rest of a stack and a refilled hand
    // are not touched.
    Reason result = unit.get()->use(handle(), target);
    if (used->isTrap())
        keepUnlaidTrap(unit, hand);
    return result;
}

void Actor::keepUnlaidTrap(EntityHandle unit, int32_t hand)
{
    // A trap its use refused (or one whose use did nothing) lies nowhere: it comes back to the hand it
    // was taken from when that is empty, else into the pack.
    Entity* trap = unit.get();
    // A trap that was destroyed, placed on the map or is still owned needs no return. Skipping
    // this test could add the same trap twice.
    if (!unit.isValid() || trap->isDestroyed() || trap->isPlacedOnMap() || hasItem(unit))
        return;
    EntityHandle moved;
    // refillSlot may already have put a new trap in this hand. Then the hand is not empty, and the
    // unit goes to the inventory instead.
    if (hand >= 0 && !placeItem(hand).isValid() && equipItem(unit, moved, hand, true).flags == 0)
        return;
    addItem(unit, moved, std::max(trap->getQuantity(), 1), true);
}

// ---- Picking up

UseResult Actor::pickUp(EntityHandle item, int32_t count)
{
    Entity* object = item.get();
    // A vehicle's mounted weapon is worked from the gunner's seat, never carried off.
    if (object->isVehicleWeapon())
        return UseResult(Reason::CannotDoThat);
    // A single item needs no question about quantity, so even a count of 0 becomes 1 and skips the
    // screen below.
    if (object->getQuantity() == 1)
        count = 1;
    // Out of reach or sight the action ends quietly with an empty result, while a lack of action
    // points returns a reason.
    if (!canReach(item) || !canSee(item)) {
        finishAction();
        return UseResult();
    }
    if (!canAfford(WideString("pickup"), EntityHandle())) {
        finishAction();
        return UseResult(Reason::BadActionPoints);
    }
    if (count <= 0) {
        // Only the in-game screen can ask for the quantity: a world without one refuses.
        World* world = itemWorld();
        if (world == nullptr || world->handler == nullptr)
            return UseResult(Reason::CannotDoThat);
        // Nothing is picked up on this path; the request ends here after the screen has been asked
        // for a count.
        world->handler->askPickUpCount(handle(), item);
        return UseResult();
    }
    const halcyx::Vector3 d = object->position - position;
    // Standing exactly on the item gives no direction to turn to, so the old facing is kept.
    if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) {
        const float length = d.length();
        // A tiny offset can be nonzero and still have a length of 0 once its squares underflow, so
        // the length is tested before normalizing.
        orientation.setDirection(length != 0.0f ? d.normalized() : halcyx::Vector3());
        updateFacing();
    }
    setPosture(actorname::Pickup, WideString());
    reachCompanion_ = item;
    reachParam_ = count;
    return UseResult();
}

void Actor::onPickupFrame()
{
    if (!reachCompanion_.isValid() || reachParam_ <= 0)
        return;
    EntityHandle moved;
    // Reach is tested again, because the item may have moved or left the map since the posture
    // began.
    Reason result = takeFromMap(reachCompanion_, moved, reachParam_, false);
    if (!result.isEmpty())
        result.post(handle());
}

// ---- Effects

void Actor::addEffect(EntityHandle item)
{
    if (item.isValid())
        effects_.push_back(item);
}

void Actor::removeEffect(EntityHandle item)
{
    // The same effect can be listed more than once, since addEffect does not look for duplicates;
    // this removes every matching entry.
    effects_.erase(std::remove(effects_.begin(), effects_.end(), item), effects_.end());
}

void Actor::removeEffectsByTag(const WideString& tag)
{
    size_t index = 0;
    while (index < effects_.size()) {
        // The handle is copied because the effect is still needed for wearOff and destroy. It
        // wears off first, while it still exists to act on the actor.
        EntityHandle effect = effects_[index];
        if (effect.get()->tagName() != tag) {
            ++index;
            continue;
        }
        effect.get()->wearOff(handle());
        effect.get()->destroy();
        // The index stays put after an erase because the next effect slides into this position.
        // Advancing here would skip it.
        effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

} // namespace kyv
