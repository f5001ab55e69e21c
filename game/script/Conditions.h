#pragma once
// The stock trigger conditions, in their registry order. Each declares its
// fields, describes itself and tests the world afresh on every evaluation:
// none keeps run state. Units are named by tag; a stale handle reads as the
// null entity. Three are event conditions (speech, skill use, a right click
// on a squad tab): a trigger holding one is tested only when its event fires.
#include <memory>

#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/string/WideString.h"
#include "game/script/PlayerSelection.h"
#include "game/script/TriggerCondition.h"

namespace kyv {

class QuantityDescription;
struct TriggerLocation;

// "Always": true.
class ConditionAlways : public TriggerCondition {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
};

// "Never": false.
class ConditionNever : public TriggerCondition {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
};

// "Speech Occured": the speech event's node is the one named.
class ConditionSpeechOccured : public TriggerCondition {
public:
    // "Speech Event was" (the world's speech names in the editor).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString node;
};

// "Skill Use Occured": the skill-use event's skill, user and target are the ones named.
class ConditionSkillUseOccured : public TriggerCondition {
public:
    // "Entity", "used Skill", and "on Entity" unless the skill is "sneak" (then the user is the target).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString user;
    halcyx::WideString skill;
    halcyx::WideString target;
};

// "Variable": a mission or campaign variable has the value (letter case ignored).
class ConditionVariable : public TriggerCondition {
public:
    // "Campaign", "Variable", "is Value".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    bool campaign = false;
    halcyx::WideString variable;
    halcyx::WideString value;
};

// "Timer": a timer's whole seconds pass the qualified number.
class ConditionTimer : public TriggerCondition {
public:
    // "Timer", "is".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString timer;
    QualifiedNumber is;
};

// What the three quantity checks of teams, players and units share: "has",
// "type", "at" and "inLocation".
class QuantityCondition : public TriggerCondition {
public:
    // Starts with the quantity "Kills".
    QuantityCondition();
    // The quantity asked for.
    QuantityDescription quantity() const;
    // Where it counts.
    TriggerLocation location() const;

    QualifiedNumber has;
    WideStringPair type;
    halcyx::WideString at;
    bool inLocation = true;

protected:
    // Declares "has", "type", "at" and "inLocation".
    void describeQuantity(EntityStream& stream);
    // "<subject> has <number> <quantity> at|not at <zone>".
    halcyx::WideString describeQuantity(const halcyx::WideString& subject) const;
};

// "Quantity - Team": the team's quantity passes.
class ConditionQuantityCheckTeam : public QuantityCondition {
public:
    // "Team" (the teams in use in the editor), then the quantity fields.
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString team;
};

// "Quantity - Player": the selected players' quantity passes (a mean for "hitPoints").
class ConditionQuantityCheckPlayer : public QuantityCondition {
public:
    // "Player", then the quantity fields.
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    PlayerSelection player;
};

// "Quantity - Player Kills": the killers' kills of the victims' units pass.
class ConditionQuantityCheckPlayerKills : public TriggerCondition {
public:
    // "Player", "has killed", "of Player".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    PlayerSelection killers;
    QualifiedNumber hasKilled;
    PlayerSelection victims;
};

// "Quantity - Unit": the tagged units' quantity passes (a mean for "hitPoints").
class ConditionQuantityCheckUnit : public QuantityCondition {
public:
    // "Unit", then the quantity fields.
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
};

// "Object Script State": one tagged unit's script state is the one given.
class ConditionObjectScriptState : public TriggerCondition {
public:
    // "Unit", "ScriptState".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
    bool scriptState = true;
};

// "WeaponMode is": a tagged weapon's current mode is the one named (hidden).
class ConditionWeaponModeEquals : public TriggerCondition {
public:
    // "Weapon", "WeaponMode".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool isHidden() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString weapon;
    halcyx::WideString weaponMode;
};

// "World mode of play is": continuous ("CTB") or turn-based ("TB") play (hidden).
class ConditionWorldPlayModeEquals : public TriggerCondition {
public:
    // "WorldMode".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool isHidden() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString worldMode;
};

// "Gui Open": the in-game window shows the panel named (hidden).
class ConditionGUIOpen : public TriggerCondition {
public:
    // "Gui", and "Other Unit" while the panel is "Loot", "Steal" or "Barter".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool isHidden() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString gui{"None"};
    halcyx::WideString otherUnit;
};

// "Right Click on Tab": the squad tab right-clicked is the named unit's (hidden).
class ConditionRightClickOnTab : public TriggerCondition {
public:
    // "Entity".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool isHidden() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    halcyx::WideString unit;
};

// "All Alive at Exit Grid": every living actor of the selected players stands on an exit grid.
class ConditionAllAliveAtExitGrids : public TriggerCondition {
public:
    // "Players at Exit Grid".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    PlayerSelection players;
};

// "Can See": a viewer player sees a unit of another selection.
class ConditionCanSee : public TriggerCondition {
public:
    // "Player1", "Player2".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

    PlayerSelection viewers;
    PlayerSelection seen;
};

// "Brain Extraction Complete": the world's brain-extraction subject has died.
class ConditionBrainExtractionComplete : public TriggerCondition {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
};

// "MP - Game Timed Out": a multiplayer game's time has run out.
class ConditionMulitplayerTimedOut : public TriggerCondition {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
};

// "Main Actor Alive": the human main character lives.
class ConditionObjHeroAlive : public TriggerCondition {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    bool evaluate() override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
};

// "Less than %d", "More than %d", "Exactly %d", or the "%d-%d" forms when the numbers differ;
// empty for another mode.
halcyx::WideString formatQualifiedNumber(const QualifiedNumber& number);
// The number read as a modifier: "Set to %d", "Add %d", "Subtract %d", or the "%d-%d" forms
// when the numbers differ; empty for another mode.
halcyx::WideString formatModifier(const QualifiedNumber& modifier);
// "Num %d >= =< %d" with the minimum, then the maximum, as given.
halcyx::WideString formatRandomRange(int16_t minimum, int16_t maximum);
// The text of a quantity: for the nine types that measure something named, the type and the name
// ("%s %s%%" for "hitPoints"); the type alone for every other type.
halcyx::WideString formatQuantityParameter(const WideStringPair& quantity);

} // namespace kyv
