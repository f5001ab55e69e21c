#pragma once
// The actions that change the campaign around a mission: recruits and
// quartermaster goods by tag, a mission's state, opened and completed
// missions, random encounters, and the brain extraction's end. They write the
// campaign data, which exists for the whole run, in a campaign or not.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "game/script/TriggerAction.h"

namespace kyv {

// "Modify RecruitPool list": the recruit changes of a tag (letter case ignored).
class ActionRecruitPool : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString tag;
};

// "Add items to QuarterMaster list": the goods of a tag (letter case ignored).
class ActionQuarterMaster : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString tag;
};

// "Set Mission State": a core mission's state; "Visited" lists it once among the visited.
class ActionSetMissionState : public TriggerAction {
public:
    // Declares the run state, "Set Mission" and "State" (the state's word; "Covered" is not written).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    float getPollInterval() const override;
    void start() override;

    halcyx::WideString mission;
    int32_t state = 0;
};

// "Open Mission": lists the mission as opened.
class ActionOpenMission : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    float getPollInterval() const override;
    void start() override;

    halcyx::WideString mission;
};

// "Mission Complete": lists the mission as completed and counts it for the squad.
class ActionMissionComplete : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    float getPollInterval() const override;
    void start() override;

    halcyx::WideString mission;
};

// "Set Random Encounter Enable": the first encounter of the name (case counts).
class ActionSetRandomEncounterEnabled : public TriggerAction {
public:
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    float getPollInterval() const override;
    void start() override;

    halcyx::WideString encounter;
    bool enabled = false;
};

// "Brain Extraction": the brain-extraction subject explodes.
class ActionBrainExtraction : public TriggerAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
};

} // namespace kyv
