// The actor's storage: the three equipment places and the inventory entity,
// the carried weight with the encumbrance messages, and the hand-over of a
// whole equipment from one actor to another.
#include "game/core/Derived.h"
#include "game/entity/actor/Actor.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// The name is built on the first call and shared afterwards, so comparing against it in the equip
// code makes no new string each time.
const halcyx::WideString& attackAction()
{
    static const halcyx::WideString name("Attack");
    return name;
}

// Valid places run from 0 to PlaceCount - 1. Callers test this before casting to size_t, because a
// negative place would turn into a huge index.
bool isPlace(int32_t place)
{
    return place >= 0 && place < Actor::PlaceCount;
}

// Callers detect a refusal by flags being nonzero, and the key tells which refusal it was.
UseResult invalidSlot()
{
    UseResult result(0x001);
    result.key = halcyx::WideString("invalidSlot");
    return result;
}

} // namespace

// The body weapon is only a fallback view: it is never written into equipped_, so placeItem still
// reports the hand as empty and isEquipped does not match the fallback.
EntityHandle Actor::getItemInSlot(int32_t place)
{
    EntityHandle held = placeItem(place);
    if (held.isValid())
        return held;
    // An empty hand fights with the actor's own body.
    if (place == PlaceHand1)
        return unarmedSlot1_.isValid() ? unarmedSlot1_ : EntityHandle();
    if (place == PlaceHand2)
        return unarmedSlot2_.isValid() ? unarmedSlot2_ : EntityHandle();
    return held;
}

EntityHandle Actor::placeItem(int32_t place)
{
    if (!isPlace(place))
        return EntityHandle();
    // The reference matters: get() then clears the stored link in equipped_ itself, not just a
    // local copy.
    EntityHandle& held = equipped_[static_cast<size_t>(place)];
    held.get(); // a stale link becomes null
    return held;
}

// Any item already in the place is taken off first and handed back through displaced. The caller
// then has to find a home for it, as storeDisplaced does.
UseResult Actor::equipItem(EntityHandle item, EntityHandle& displaced, int32_t place, bool /*flag*/)
{
    if (!isPlace(place))
        return invalidSlot();
    UseResult result;
    // Only armour is tested here. An item put in a hand may fail its requirements and still be
    // held, with checkWeaponUse left to judge it separately.
    if (place == PlaceArmour) {
        result = checkWeaponUse(item);
        if (result.flags != 0)
            return result;
    }
    bool hadItem = false;
    if (placeItem(place).isValid()) {
        result = unequipSlot(place, displaced);
        if (result.flags != 0)
            return result;
        hadItem = true;
    }
    equipped_[static_cast<size_t>(place)] = item;
    item.get()->setHolder(handle(), place);
    // The current posture is applied again after a swap, but an attack under way is left alone.
    if (hadItem && currentAction_ != attackAction())
        setPosture(currentAction_, halcyx::WideString());
    // checkWeaponUse names this actor as the user even when it succeeds, so the field is cleared
    // before success is returned.
    result.flags = 0;
    result.user = EntityHandle();
    return result;
}

UseResult Actor::unequipSlot(int32_t place, EntityHandle& item)
{
    if (!isPlace(place))
        return invalidSlot();
    // This copy keeps the item reachable after the place is cleared below.
    EntityHandle held = placeItem(place);
    if (!held.get()->canBeRemoved()) {
        UseResult result(0x001);
        result.key = halcyx::WideString("cannotRemove");
        return result;
    }
    item = held;
    // The item gets its callback while the place still holds it and its holder is still set. Only
    // afterwards are both links cut.
    held.get()->onUnequip(handle(), place);
    held.get()->setHolder(EntityHandle(), -1);
    equipped_[static_cast<size_t>(place)] = EntityHandle();
    if (currentAction_ != attackAction())
        setPosture(currentAction_, halcyx::WideString());
    return UseResult();
}

// An item found in no place gives an empty result, the same as success, and leaves removed
// untouched. Callers needing certainty must look at removed.
UseResult Actor::removeEquippedItem(EntityHandle item, EntityHandle& removed)
{
    if (!item.isValid())
        return UseResult(Reason::BadItem);
    for (int32_t place = 0; place < PlaceCount; ++place) {
        if (equipped_[static_cast<size_t>(place)] == item)
            return unequipSlot(place, removed);
    }
    return UseResult();
}

UseResult Actor::unequipToInventory(int32_t place, EntityHandle& item)
{
    UseResult result = unequipSlot(place, item);
    if (result.flags != 0)
        return result;
    if (item.isValid()) {
        // addItem overwrites item with the resulting stack, so the original handle is kept for the
        // way back.
        const EntityHandle taken = item;
        result = addItem(taken, item, 1, true);
        if (result.flags != 0) {
            EntityHandle scratch;
            // When the inventory refuses, the item returns to the place it came from and the
            // caller still gets the refusal.
            equipItem(taken, scratch, place, true);
            item = taken;
            return result;
        }
    }
    result.flags = 0;
    return result;
}

UseResult Actor::addItem(EntityHandle item, EntityHandle& stack, int32_t count, bool /*putBack*/)
{
    if (!item.isValid()) {
        debugMessage("Tried to add null entity to inventory");
        return UseResult(Reason::BadItem);
    }
    // The state is read before the change so that the message appears only on crossing the limit.
    // With a limit of 150, going from 140 to 160 posts it, while going from 160 to 165 does not.
    const bool wasEncumbered = isEncumbered();
    UseResult result = inventory_.get()->addItem(item, stack, count, false);
    result.user = EntityHandle();
    if (result.flags != 0)
        return result;
    // The holder is set on the returned stack, which need not be the entity passed in. Place -1
    // means it is in no equipment place.
    stack.get()->setHolder(handle(), -1);
    if (!wasEncumbered && isEncumbered())
        postReasonKey(handle(), halcyx::WideString("encumbered"));
    return result;
}

UseResult Actor::removeItem(EntityHandle item, EntityHandle& stack, int32_t count, int32_t putBack)
{
    const bool wasEncumbered = isEncumbered();
    UseResult result = inventory_.get()->removeItem(item, stack, count, putBack);
    result.user = EntityHandle();
    if (result.flags != 0)
        return result;
    stack.get()->setHolder(EntityHandle(), -1);
    if (wasEncumbered && !isEncumbered())
        postReasonKey(handle(), halcyx::WideString("encumberedNot"));
    // The callback runs last, when the weight has already dropped and the holder is already
    // cleared.
    stack.get()->onRemovedFromInventory(handle());
    return result;
}

// Quantities are summed, not entities: 2 in a hand and a stack of 5 in the inventory give 7.
int32_t Actor::countItemsLike(EntityHandle kind)
{
    int32_t count = 0;
    for (int32_t place = 0; place < PlaceCount; ++place) {
        EntityHandle held = placeItem(place);
        if (held.isValid() && kind.get()->canMergeWith(held))
            count += held.get()->getQuantity();
    }
    return count + inventory_.get()->countItemsLike(kind);
}

// Equipped items are added separately, so moving something from the inventory to a hand does not
// lighten the load.
float Actor::getTotalWeight()
{
    float weight = inventory_.get()->getTotalWeight();
    for (int32_t place = 0; place < PlaceCount; ++place)
        weight += placeItem(place).get()->getTotalWeight();
    return weight;
}

bool Actor::isEncumbered()
{
    const int32_t carried = halcyx::toIntChecked(getTotalWeight());
    // The limit itself is still allowed: with a maximum of 150, carrying 150 is not encumbered and
    // 151 is.
    return carried > attributes_.final.derived.values[Derived::MaxCarryWeight];
}

// This actor's own things are destroyed before the source is examined, so a source that is not an
// actor leaves it with an emptied inventory.
void Actor::copyEquipmentFrom(EntityHandle source)
{
    for (int32_t place = 0; place < PlaceCount; ++place) {
        EntityHandle held;
        unequipSlot(place, held);
        if (held.isValid())
            held.get()->destroy();
    }
    inventory_.get()->destroyAllItems();
    auto* from = dynamic_cast<Actor*>(source.get());
    if (from == nullptr)
        return;
    // The weapons in hand come over unloaded: their rounds go into the source's inventory and travel from there.
    from->getActiveItem().get()->getLoadedAmmo(source, true);
    from->getOffHandItem().get()->getLoadedAmmo(source, true);
    takeAll(source);
    for (int32_t place = 0; place < PlaceCount; ++place) {
        EntityHandle held;
        from->unequipSlot(place, held);
        if (!held.isValid())
            continue;
        EntityHandle scratch;
        // Equipping can be refused, for instance when armour requirements are not met. The item
        // then goes into the inventory with its whole quantity.
        if (equipItem(held, scratch, place, true).flags != 0)
            addItem(held, scratch, held.get()->getQuantity(), true);
    }
}

} // namespace kyv
