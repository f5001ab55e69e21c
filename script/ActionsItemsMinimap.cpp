/*
 * Starts three trigger actions in the world that TriggerWorld::current() returns. Each start()
 * first checks what it depends on and returns without acting when the world, the game window or a
 * tagged entity is missing. The tag text is looked up through tagged() inside start(), so the
 * entities are found at that moment and not when the properties are set. describeProperties()
 * declares the same fields that getDescription() and start() read.
 */
#include "script/ActionsItemsMinimap.h"

#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Integer3.h"
#include "script/TriggerFieldKind.h"
#include "script/TriggerFields.h"
#include "script/TriggerWorld.h"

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
    // A missing world and a tag without units share one warning. The place tag is not looked up in
    // either case.
    if (world == nullptr || units.empty()) {
        warnAction("move unit - no unit found");
        return;
    }
    std::vector<EntityHandle> places = tagged(place);
    if (places.empty()) {
        warnAction("move unit - no location found");
        return;
    }
    for (size_t i = 0; i < units.size(); ++i) {
        // With three units and two places, units 0 and 1 go to places 0 and 1, and unit 2 goes to
        // place 0. The empty check above must stay before this loop, since front() needs at least
        // one element.
        EntityHandle to = i < places.size() ? places[i] : places.front();
        world->placeUnit(units[i], to.get()->getPosition());
    }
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
    // Without a window nothing happens and no warning is given. The base TriggerWorld answers
    // false here, so a world has to override hasGameWindow() for this action to act.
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
// Scaling before the conversion keeps quarter steps: 2.6 becomes 10.4 and then 10, while
// converting first would give 8.
halcyx::Integer3 ActionPingMinimap::pingPoint(const halcyx::Vector3& position)
{
    halcyx::Integer3 point;
    point.x = halcyx::toIntChecked(position.x * 4.0f);
    point.y = halcyx::toIntChecked(position.y * 4.0f);
    point.z = halcyx::toIntChecked(position.z * 4.0f);
    return point;
}
void ActionPingMinimap::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // This test precedes the tag lookup, so the warning about a missing unit appears only when a
    // window could have shown the ping.
    if (world == nullptr || !world->hasGameWindow())
        return;
    const std::vector<EntityHandle> units = tagged(unit);
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    const halcyx::ColorVector shade(colour.x, colour.y, colour.z);
    for (EntityHandle handle : units)
        world->pingMinimap(pingPoint(handle.get()->getPosition()), shade);
}

} // namespace kyv
