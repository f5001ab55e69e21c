#pragma once
// The actions that steer computer players: each changes the controller of
// every player its "Player" selection names (move type, zones, priority
// levels, kill target). Players without a controller are left alone. All do
// their work at the start and finish on the first poll, except "Kill Player"
// (never) and "Kill Unit" (once no unit carries its tag).
#include <functional>

#include "halcyx/string/WideString.h"
#include "game/script/PlayerSelection.h"
#include "game/script/TriggerAction.h"

namespace kyv {

class Entity;
class WorldZone;

// What every action here shares: the "Player" selection and three seconds between polls.
class PlayerControlAction : public TriggerAction {
public:
    // Declares the run state and "Player".
    void describeProperties(EntityStream& stream) override;
    float getPollInterval() const override;

    PlayerSelection player;

protected:
    // Calls the operation on the controller of every selected player, in table order
    // (the world's null entity stands in for a player without one).
    void forEachController(const std::function<void(Entity&)>& operation) const;
};

// A controller action with a zone: the world's zone is found once and handed to every controller.
class PlayerZoneAction : public PlayerControlAction {
public:
    // Declares the run state, "Player" and the zone field.
    void describeProperties(EntityStream& stream) override;
    // The format with the selection's text and the zone name.
    halcyx::WideString getDescription() const override;
    // Finds the zone and applies it to every selected controller.
    void start() override;

    halcyx::WideString at{"Anywhere"};

protected:
    // The zone field's key.
    virtual const char* zoneKey() const;
    // The description's format: two %s, the selection and the zone.
    virtual const char* descriptionFormat() const = 0;
    // What one controller does with the zone.
    virtual void apply(Entity& controller, const WorldZone& zone) const = 0;
};

// "Player Retreat Zone": the retreat zone, without re-planning.
class ActionPlayerRetreatZone : public PlayerZoneAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* zoneKey() const override;
    const char* descriptionFormat() const override;
    void apply(Entity& controller, const WorldZone& zone) const override;
};

// "Player Move State - Deactivate".
class ActionPlayerMoveStateDeactivate : public PlayerControlAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
};

// "Player Move State - Stationary": the working zone, then "Stationary".
class ActionPlayerMoveStateStationary : public PlayerZoneAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, const WorldZone& zone) const override;
};

// "Player Move State - Perimeter": the working zone, then "PerimeterZone".
class ActionPlayerMoveStatePerimeter : public PlayerZoneAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, const WorldZone& zone) const override;
};

// "Player Move State - Wander": only warns that wandering is disabled.
class ActionPlayerMoveStateWander : public PlayerZoneAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Warns "Wander Zone disabled"; nothing changes.
    void start() override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, const WorldZone& zone) const override;
};

// "Player Move State - Follow": the controllers follow the first unit of the tag.
class ActionPlayerMoveStateFollow : public PlayerControlAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString follow;
};

// "Player Move State - WayPoint": the waypoints of the tag.
class ActionPlayerMoveStateWayPoint : public PlayerControlAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString firstPoint;
};

// "Player Move State - Flee": the working zone, then "Flee".
class ActionPlayerMoveStateFlee : public PlayerZoneAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, const WorldZone& zone) const override;
};

// A controller action with one level (5 by default); the "(0-10)" of the key is only a label.
class PlayerLevelAction : public PlayerControlAction {
public:
    // Declares the run state, "Player" and the level.
    void describeProperties(EntityStream& stream) override;
    // The format with the selection's text and the level.
    halcyx::WideString getDescription() const override;
    // Hands the level to every selected controller.
    void start() override;

    int32_t level = 5;

protected:
    virtual const char* levelKey() const;
    virtual const char* descriptionFormat() const = 0;
    virtual void apply(Entity& controller, int32_t value) const = 0;
};

// "Player Priority - Move State" (key "level (0-10)").
class ActionPlayerPriorityMoveState : public PlayerLevelAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* levelKey() const override;
    const char* descriptionFormat() const override;
    void apply(Entity& controller, int32_t value) const override;
};

// "Player Priority - Aggression".
class ActionPlayerPriorityAggression : public PlayerLevelAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, int32_t value) const override;
};

// "Player Priority - Communication" (the controller clamps it to 0..10).
class ActionPlayerPriorityCommunication : public PlayerLevelAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, int32_t value) const override;
};

// "Player Priority - Mobility".
class ActionPlayerPriorityMobility : public PlayerLevelAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* descriptionFormat() const override;
    void apply(Entity& controller, int32_t value) const override;
};

// "Player Priority - Kill Player": sets the aggression to the urgency and never finishes.
class ActionPlayerPriorityKillPlayer : public PlayerControlAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
    // False, always.
    bool poll() override;

    PlayerSelection killPlayer;
    int32_t urgency = 5;
};

// "Player Priority - Kill Unit": the kill target; finishes once no entity carries the tag.
class ActionPlayerPriorityKillUnit : public PlayerControlAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
    bool poll() override;

    halcyx::WideString killUnit;
    int32_t urgency = 5;
};

} // namespace kyv
