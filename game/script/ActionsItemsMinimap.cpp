/*
 * Moves units, passes items between units and marks the minimap, all through the current
 * TriggerWorld. Each start turns its tag texts into entity handles with tagged, checks that it
 * found what it needs, and only then changes anything, so a failed lookup ends in a warning or a
 * quiet return with the world untouched. The two give actions differ in how they find the holder
 * and the receiver, then share handOver for the exchange. The minimap actions also require a game
 * window.
 */
#include "game/script/ActionsItemsMinimap.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Integer3.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

// ---- Move Unit

KYV_TRIGGER_PROPERTY_NAME(ActionMoveUnit, "Move Unit")
void ActionMoveUnit::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Move Unit", unit);
    unitName(stream, "To", place);
}
WideString ActionMoveUnit::getDescription() const
{
    return describe("Move unit %s to %s", unit.c_str(), place.c_str());
}
void ActionMoveUnit::start()
{
    TriggerWorld* world = TriggerWorld::current();
    const std::vector<EntityHandle> units = tagged(unit);
    // A missing world and an empty tag share this warning.
    if (world == nullptr || units.empty()) {
        warnAction("move unit - no unit found");
        return;
    }
    std::vector<EntityHandle> places = tagged(place);
    if (places.empty()) {
        warnAction("move unit - no location found");
        return;
    }
    // Pairs units and places by index, falling back to the first place. With three units and two
    // places, units 0 and 1 go to places 0 and 1, and unit 2 goes to place 0. The check above
    // guarantees that front() exists.
    for (size_t i = 0; i < units.size(); ++i) {
        EntityHandle to = i < places.size() ? places[i] : places.front();
        world->placeUnit(units[i], to.get()->getPosition());
    }
}

// ---- Items

namespace {

// The player number whose squad both give actions collect.
constexpr int32_t kHumanPlayer = 1;
// The search distance around the item's holder when a human receiver is looked for.
constexpr float kGiveRadius = 30.0f;

} // namespace

void GiveItemAction::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Unit", unit);
    unitName(stream, "Item", item);
}

// All three handles must point at live entities, since they are used unchecked; both callers look
// them up first.
void GiveItemAction::handOver(EntityHandle holder, EntityHandle item, EntityHandle receiver)
{
    EntityHandle released;
    holder.get()->releaseItem(item, released);
    EntityHandle taker = receiver;
    // Works on what releaseItem handed back, not on the item asked for, so the quantity is that of
    // the released entity. At least one is passed on: a quantity of 0 becomes 1, while 5 stays 5.
    receiver.get()->addItem(released, taker, std::max(released.get()->getQuantity(), 1), false);
}

KYV_TRIGGER_PROPERTY_NAME(ActionGiveItemToNPC, "Give Item to NPC")
WideString ActionGiveItemToNPC::getDescription() const
{
    return describe("Give item tagged %s to %s", item.c_str(), unit.c_str());
}
void ActionGiveItemToNPC::start()
{
    TriggerWorld* world = TriggerWorld::current();
    const std::vector<EntityHandle> items = tagged(item);
    // Exactly one entity may carry the item tag; none or several stop the action, so the choice of
    // item is never ambiguous.
    if (world == nullptr || items.size() != 1) {
        warnAction("no item selected or more than one item found");
        return;
    }
    // Player 1 is asked for only when at least two players exist; otherwise the action ends
    // without a warning.
    if (world->triggerPlayerCount() < 2)
        return;
    std::vector<EntityHandle> squad;
    world->collectSquad(kHumanPlayer, squad);
    EntityHandle holder;
    // The first squad member that has the item becomes the holder; the rest are not searched.
    for (EntityHandle member : squad)
        if (member.get()->hasItem(items.front())) {
            holder = member;
            break;
        }
    if (!holder.isValid()) {
        warnAction("no human actor has item");
        return;
    }
    const std::vector<EntityHandle> receivers = tagged(unit);
    if (receivers.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    handOver(holder, items.front(), receivers.front());
}

KYV_TRIGGER_PROPERTY_NAME(ActionGiveItemToHuman, "Give Item from NPC to Human")
WideString ActionGiveItemToHuman::getDescription() const
{
    return describe("Give item tagged %s from %s to human", item.c_str(), unit.c_str());
}
void ActionGiveItemToHuman::start()
{
    TriggerWorld* world = TriggerWorld::current();
    const std::vector<EntityHandle> items = tagged(item);
    if (world == nullptr || items.empty()) {
        warnAction("no item selected or more than one item found");
        return;
    }
    EntityHandle given;
    // Unlike the opposite action, this one accepts several tagged items and takes the first
    // collectable one. If the list is a fixed object followed by two collectable items, the first
    // of those two is chosen.
    for (EntityHandle candidate : items)
        if (candidate.get()->isCollectable()) {
            given = candidate;
            break;
        }
    if (given.isNull()) {
        warnAction("no item selected");
        return;
    }
    const std::vector<EntityHandle> units = tagged(unit);
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    EntityHandle holder;
    // Only the chosen item is looked for. When no tagged unit has it, the action stops, even if
    // one of them has another item with the same tag.
    for (EntityHandle candidate : units)
        if (candidate.get()->hasItem(given)) {
            holder = candidate;
            break;
        }
    if (holder.isNull()) {
        warnAction("no actor has item");
        return;
    }
    std::vector<EntityHandle> squad;
    // With fewer than two players the squad stays empty and the action ends quietly below.
    if (world->triggerPlayerCount() >= 2)
        world->collectSquad(kHumanPlayer, squad);
    if (squad.empty())
        return;
    EntityHandle observer;
    for (EntityHandle member : squad)
        if (member.get()->isActor()) {
            observer = member;
            break;
        }
    // The distance is measured from the holder's position, not from the observer's, so the human
    // squad has to be near the unit that gives the item.
    const EntityHandle receiver = world->nearestOwnUnit(observer, holder.get()->getPosition(), kGiveRadius);
    if (receiver.isNull()) {
        warnAction("no human actor is Alive");
        return;
    }
    handOver(holder, given, receiver);
}

// ---- The minimap

KYV_TRIGGER_PROPERTY_NAME(ActionJamMinimap, "Jam/Unjam Minimap")
void ActionJamMinimap::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    boolean(stream, "Jam State", jammed, true);
}
WideString ActionJamMinimap::getDescription() const
{
    return WideString(jammed ? "Jam Minimap" : "Unjam Minimap");
}
void ActionJamMinimap::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // Without a game window the jam state is left alone and nothing is warned.
    if (world != nullptr && world->hasGameWindow())
        world->jamMinimap(jammed);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPingMinimap, "Ping Minimap")
void ActionPingMinimap::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Ping on unit", unit);
    stream.vector3Property("with color", colour, halcyx::Vector3(1.0f, 1.0f, 1.0f), TriggerFieldKind::Shown);
}
WideString ActionPingMinimap::getDescription() const
{
    return describe("Ping Minimap on: %s", unit.c_str());
}
halcyx::Integer3 ActionPingMinimap::pingPoint(const halcyx::Vector3& position)
{
    // Works in quarter units: a position of (10.3, 0, -2.6) scales to (41.2, 0, -10.4) and becomes
    // (41, 0, -10).
    halcyx::Integer3 point;
    point.x = halcyx::toIntChecked(position.x * 4.0f);
    point.y = halcyx::toIntChecked(position.y * 4.0f);
    point.z = halcyx::toIntChecked(position.z * 4.0f);
    return point;
}
void ActionPingMinimap::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // The window is checked before the tag, so a missing unit is reported only when there is a
    // minimap to mark.
    if (world == nullptr || !world->hasGameWindow())
        return;
    const std::vector<EntityHandle> units = tagged(unit);
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    // One shade, built from the colour's x, y and z in that order, serves every unit pinged.
    const halcyx::ColorVector shade(colour.x, colour.y, colour.z);
    for (EntityHandle handle : units)
        world->pingMinimap(pingPoint(handle.get()->getPosition()), shade);
}

} // namespace kyv
