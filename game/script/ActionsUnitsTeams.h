#pragma once
// The actions that change units and sides: deaths by tag or by zone, an
// object's script state, doors, turn-based combat, team alignment, a
// player's team, a unit's player, reputation and experience. Each does its
// work at the start and finishes on its first poll.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "game/script/PlayerSelection.h"
#include "game/script/TriggerAction.h"

namespace kyv {

class Entity;

// An action over the units of one tag: warns when none carries it, else applies itself to each in order.
class TaggedUnitsAction : public TriggerAction {
public:
    void start() override;

protected:
    virtual const halcyx::WideString& unitTag() const = 0;
    virtual void apply(Entity& unit) const = 0;
};

// "Kill Entity": the units die the chosen death (the normal death is the empty text).
class ActionKillEntity : public TaggedUnitsAction {
public:
    // Declares the run state, "Death Type" ("Normal" for the empty text) and "Set Unit".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
    halcyx::WideString deathType;

protected:
    const halcyx::WideString& unitTag() const override { return unit; }
    void apply(Entity& target) const override;
};

// "Zone of death": everything in (or outside) a zone dies the chosen death.
class ActionZoneOfDeath : public TriggerAction {
public:
    // Declares the run state, "Location", "Outside location" and "Death Type".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString location{"Anywhere"};
    halcyx::WideString deathType;
    bool outside = false;
};

// "Set object script state": the units' script state.
class ActionObjectScriptState : public TaggedUnitsAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
    bool state = true;

protected:
    const halcyx::WideString& unitTag() const override { return unit; }
    void apply(Entity& target) const override;
};

// "Lock/Unlock Door".
class ActionLockDoor : public TaggedUnitsAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString door;
    bool locked = true;

protected:
    const halcyx::WideString& unitTag() const override { return door; }
    void apply(Entity& target) const override;
};

// "Start Combat Mode".
class ActionStartCombatMode : public TriggerAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
};

// "Set Team Alignment Matrix": how one team feels about another; the block holds the teams' names.
class ActionSetTeamAlignment : public TriggerAction {
public:
    // Declares the run state, "Change", "Alignment towards" and the value; the names become numbers again.
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Nothing for one team twice; else the cell, saturated to a signed byte, live and as designed.
    void start() override;

    int32_t changeTeam = 0;
    int32_t towardsTeam = 0;
    int32_t value = 0;
};

// "Change Team": the selected players join the named team record.
class ActionChangeTeam : public TriggerAction {
public:
    // Declares the run state, "Player" and "Team" ("None" and the teams in use).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    PlayerSelection player;
    halcyx::WideString team;
};

// "Change Player": the first unit of a tag goes over to the first selected player.
class ActionChangePlayer : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString unit;
    PlayerSelection player;
};

// "Add Reputation": the single-player main character's reputation.
class ActionAddReputation : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    int32_t amount = 0;
};

// "Add Experience": experience for the units of a tag.
class ActionAddExperience : public TaggedUnitsAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
    int32_t amount = 0;

protected:
    const halcyx::WideString& unitTag() const override { return unit; }
    void apply(Entity& target) const override;
};

// "Add Experience To Player": the selected players' experience pools, handed out.
class ActionPlayerAddExperience : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    PlayerSelection player;
    int32_t amount = 0;
};

} // namespace kyv
