/*
 * Script actions that steer the controllers of the selected players. The base skeleton resolves
 * the player selection and visits the controllers; two more skeletons build on it, one adding a
 * zone and the other a level. Their start() does the shared work and hands each controller to
 * apply(), so a concrete action mostly supplies its name, a description format and that one step.
 * Actions that need other data, such as a unit's tag, declare it themselves and call the
 * controller visit from their own start().
 */
#include "game/script/ActionsAIControl.h"

#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

// ---- The shared skeletons

void PlayerControlAction::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    playerSelection(stream, "Player", player);
}

// The shared interval for these actions: a condition that a subclass polls for can be noticed
// about three seconds late.
float PlayerControlAction::getPollInterval() const
{
    return 3.0f;
}

// The selection is resolved anew on each call, so an action reaches the players it names at the
// moment it starts. Without a world the operation is not run at all, which is why callers that
// need nothing else from the world make no check of their own.
void PlayerControlAction::forEachController(const std::function<void(Entity&)>& operation) const
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    for (int32_t index : playersOf(player))
        operation(*world->playerController(index).get());
}

void PlayerZoneAction::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    // The key comes from a virtual method, so a subclass can rename the field, as the retreat zone
    // does with "Retreat To", without declaring the properties again.
    location(stream, zoneKey(), at);
}

const char* PlayerZoneAction::zoneKey() const
{
    return "At";
}

WideString PlayerZoneAction::getDescription() const
{
    // The subclass's format must take two %s, the player first and the zone second. A temporary
    // string made by format() lives until the end of the full expression, so its characters stay
    // valid during the call.
    return describe(descriptionFormat(), player.format().c_str(), at.c_str());
}

void PlayerZoneAction::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    // The zone is looked up once by its name and shared by all selected controllers. They are
    // visited inside the callback, so nothing is applied unless a zone is handed over.
    world->withZone(at, [this](const WorldZone& zone) {
        forEachController([this, &zone](Entity& controller) { apply(controller, zone); });
    });
}

void PlayerLevelAction::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    integer(stream, levelKey(), level, 5);
}

const char* PlayerLevelAction::levelKey() const
{
    return "Level (0-10)";
}

WideString PlayerLevelAction::getDescription() const
{
    // Here the format must take %s and then %d; the cast makes the level the int that %d expects.
    return describe(descriptionFormat(), player.format().c_str(), static_cast<int>(level));
}

void PlayerLevelAction::start()
{
    // No world check is needed here, because the visit makes it.
    forEachController([this](Entity& controller) { apply(controller, level); });
}

// ---- Zones

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerRetreatZone, "Player Retreat Zone")
const char* ActionPlayerRetreatZone::zoneKey() const
{
    return "Retreat To";
}
const char* ActionPlayerRetreatZone::descriptionFormat() const
{
    return "Set %s to Retreat to %s";
}
void ActionPlayerRetreatZone::apply(Entity& controller, const WorldZone& zone) const
{
    // Unlike the move states below, this leaves the working zone alone and makes no move call.
    controller.setRetreatZone(zone);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateStationary, "Player Move State - Stationary")
const char* ActionPlayerMoveStateStationary::descriptionFormat() const
{
    return "Set %s to Stationary at %s";
}
void ActionPlayerMoveStateStationary::apply(Entity& controller, const WorldZone& zone) const
{
    // The zone is set before the move call, so the controller already holds the new zone when the
    // move begins. The perimeter and flee states keep the same order.
    controller.setWorkingZone(zone);
    controller.moveStationary();
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStatePerimeter, "Player Move State - Perimeter")
const char* ActionPlayerMoveStatePerimeter::descriptionFormat() const
{
    return "Set %s to Perimeter at %s";
}
void ActionPlayerMoveStatePerimeter::apply(Entity& controller, const WorldZone& zone) const
{
    controller.setWorkingZone(zone);
    controller.movePerimeterZone();
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateWander, "Player Move State - Wander")
const char* ActionPlayerMoveStateWander::descriptionFormat() const
{
    return "Set %s to Wander at %s";
}
void ActionPlayerMoveStateWander::start()
{
    // This override replaces the skeleton's start(), so no zone is looked up and no controller is
    // visited.
    warnAction("Wander Zone disabled");
}
void ActionPlayerMoveStateWander::apply(Entity& /*controller*/, const WorldZone& /*zone*/) const
{
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateFlee, "Player Move State - Flee")
const char* ActionPlayerMoveStateFlee::descriptionFormat() const
{
    return "Set %s to Flee at %s";
}
void ActionPlayerMoveStateFlee::apply(Entity& controller, const WorldZone& zone) const
{
    controller.setWorkingZone(zone);
    controller.moveFlee();
}

// ---- Move states without a zone

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateDeactivate, "Player Move State - Deactivate")
WideString ActionPlayerMoveStateDeactivate::getDescription() const
{
    return describe("Deactivate %s", player.format().c_str());
}
void ActionPlayerMoveStateDeactivate::start()
{
    forEachController([](Entity& controller) { controller.moveDeactivate(); });
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateFollow, "Player Move State - Follow")
void ActionPlayerMoveStateFollow::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    unitName(stream, "Follow", follow);
}
WideString ActionPlayerMoveStateFollow::getDescription() const
{
    return describe("Set %s to Follow at %s", player.format().c_str(), follow.c_str());
}
void ActionPlayerMoveStateFollow::start()
{
    // The name is resolved once, when the action starts; a unit given that name later does not
    // become the leader.
    const std::vector<EntityHandle> leaders = tagged(follow);
    // With no unit of that name the action stops before the visit, so the controllers keep the
    // follow target they had.
    if (leaders.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    // Several units may share the name: the first one found leads all selected controllers. The
    // lambda captures its own copy of the handle.
    const EntityHandle leader = leaders.front();
    forEachController([leader](Entity& controller) { controller.setFollowTarget(leader); });
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerMoveStateWayPoint, "Player Move State - WayPoint")
void ActionPlayerMoveStateWayPoint::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    unitName(stream, "First Point", firstPoint);
}
WideString ActionPlayerMoveStateWayPoint::getDescription() const
{
    return describe("Set %s to WayPoint at %s", player.format().c_str(), firstPoint.c_str());
}
void ActionPlayerMoveStateWayPoint::start()
{
    forEachController([this](Entity& controller) {
        // The point is passed on as a tag and not resolved here, unlike the leader of Follow. It
        // is set before the move type, so the controller has its first point when it is switched
        // to waypoints.
        controller.setMoveTargetTag(firstPoint);
        controller.setMoveType(WideString("Waypoints"));
    });
}

// ---- Priority levels

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityMoveState, "Player Priority - Move State")
const char* ActionPlayerPriorityMoveState::levelKey() const
{
    // Differs from the skeleton's key only in the small "l". It is the property's name on the
    // stream, so the two spellings are not interchangeable.
    return "level (0-10)";
}
const char* ActionPlayerPriorityMoveState::descriptionFormat() const
{
    return "Set %s to Move State Priority %d";
}
void ActionPlayerPriorityMoveState::apply(Entity& controller, int32_t value) const
{
    controller.setMoveTypePriority(value);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityAggression, "Player Priority - Aggression")
const char* ActionPlayerPriorityAggression::descriptionFormat() const
{
    return "Set %s to Aggression %d";
}
void ActionPlayerPriorityAggression::apply(Entity& controller, int32_t value) const
{
    controller.setAggression(value);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityCommunication, "Player Priority - Communication")
const char* ActionPlayerPriorityCommunication::descriptionFormat() const
{
    return "Set %s to Communication %d";
}
void ActionPlayerPriorityCommunication::apply(Entity& controller, int32_t value) const
{
    controller.setCommunicate(value);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityMobility, "Player Priority - Mobility")
const char* ActionPlayerPriorityMobility::descriptionFormat() const
{
    return "Set %s to Mobility %d";
}
void ActionPlayerPriorityMobility::apply(Entity& controller, int32_t value) const
{
    controller.setMobility(value);
}

// ---- Kill targets

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityKillPlayer, "Player Priority - Kill Player")
void ActionPlayerPriorityKillPlayer::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    playerSelection(stream, "Kill Player", killPlayer);
    integer(stream, "With Urgency (0-10)", urgency, 5);
}
WideString ActionPlayerPriorityKillPlayer::getDescription() const
{
    return describe("Set %s to Kill %s with Urgency %d", player.format().c_str(), killPlayer.format().c_str(),
                    static_cast<int>(urgency));
}
void ActionPlayerPriorityKillPlayer::start()
{
    forEachController([this](Entity& controller) { controller.setAggression(urgency); });
}
bool ActionPlayerPriorityKillPlayer::poll()
{
    return false;
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerPriorityKillUnit, "Player Priority - Kill Unit")
void ActionPlayerPriorityKillUnit::describeProperties(EntityStream& stream)
{
    PlayerControlAction::describeProperties(stream);
    unitName(stream, "Kill Unit", killUnit);
    integer(stream, "With Urgency (0-10)", urgency, 5);
}
WideString ActionPlayerPriorityKillUnit::getDescription() const
{
    return describe("Set %s to Kill %s with Urgency %d", player.format().c_str(), killUnit.c_str(),
                    static_cast<int>(urgency));
}
void ActionPlayerPriorityKillUnit::start()
{
    // The target goes to each controller as a tag together with its urgency; no unit is looked up
    // at this moment.
    forEachController([this](Entity& controller) { controller.setKillUnitTag(killUnit, urgency); });
}
bool ActionPlayerPriorityKillUnit::poll()
{
    // Finished when no unit answers to the tag. With two units of that name the action goes on
    // until both are gone from the lookup, and a name that matches nothing finishes on the first
    // poll.
    return tagged(killUnit).empty();
}

} // namespace kyv
