#pragma once
// The actions of a mission's plumbing: centring a view, variables, the
// on-screen timers, objectives, the death text, a jump to another campaign
// mission and the exit grids ("Wait" and "End Mission" have files of their
// own). Each does its work at the start and finishes on its first poll.
#include <cstdint>

#include "game/entity/stream/QualifiedNumber.h"
#include "halcyx/string/WideString.h"
#include "game/script/PlayerSelection.h"
#include "game/script/TriggerAction.h"

namespace kyv {

// Three seconds between polls, the pace of most of these actions.
class PacedAction : public TriggerAction {
public:
    float getPollInterval() const override;
};

// "Center View": the selected players' views on the first unit of the tag.
class ActionCenterView : public TriggerAction {
public:
    // Declares the run state, "Player" and "on Unit".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    PlayerSelection player;
    halcyx::WideString unit;
};

// "Set Variable": a mission or campaign variable; an empty name changes nothing.
class ActionSetVariable : public PacedAction {
public:
    // Declares the run state, "Campaign", "Variable" and "Value".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString variable;
    halcyx::WideString value;
    bool campaign = false;
};

// "Set Timer": sets a timer to a number drawn from a range, or adds or subtracts it.
class ActionSetTimer : public PacedAction {
public:
    enum Mode : uint8_t { SetTo = 0, Add = 1, Subtract = 2 };

    // Declares the run state, the set modifier (empty key), "to Timer" and "Decending".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Draws the seconds from the world generator; "Add"/"Subtract" change the current value by them.
    void start() override;

    halcyx::WideString timer;
    QualifiedNumber modifier{SetTo, 0, 0};
    bool descending = true;
};

// "Stop Timer": stops a timer, or starts it in a direction.
class ActionStopTimer : public PacedAction {
public:
    // Declares the run state, "Timer", "Stop" and "Decending".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString timer;
    bool stop = true;
    bool descending = true;
};

// "Show Timer": shows or hides a timer.
class ActionShowTimer : public PacedAction {
public:
    // Declares the run state, "Timer" and "Show".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString timer;
    bool show = false;
};

// "Add Objective": lists a mission text key as an objective, with the notice when asked.
class ActionAddObjective : public PacedAction {
public:
    // Declares the run state, "Add Objective" (the mission text keys in the editor) and "with popup box".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString objective;
    bool popup = false;
};

// "Complete Objective": lists the key as completed and announces it.
class ActionCompleteObjective : public PacedAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString objective;
};

// "Set Death Text": the text the death trigger shows.
class ActionSetDeathText : public PacedAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString deathText;
};

// "Goto Mission": leaves the mission for a campaign core mission, started by the trigger.
class ActionGotoMission : public PacedAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Hands the world a copy of the key and touches nothing of itself afterwards.
    void start() override;

    halcyx::WideString missionKey;
};

// "Toggle Exit Grids": switches the exit grids.
class ActionToggleExitGrids : public PacedAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    bool on = false;
};

} // namespace kyv
