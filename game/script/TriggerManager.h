#pragma once
// The mission's triggers, in the order they are evaluated, stored and shown:
// evaluated once per world tick, fired by game events (a skill use, a speech
// node, a right click on a squad tab), started when the mission starts, and
// watched for the single-player main character's death, for which an
// automatic trigger ends the mission. The world owns one manager.
//
// An action may clear or replace the triggers while a walk over them runs.
// Every clear and every reset of any manager moves a process-wide count on;
// a walk that sees the count move stops at once and touches nothing more.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"
#include "game/script/Trigger.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class TriggerManager {
public:
    // Name of the triggers run when a mission starts (letter case ignored).
    static constexpr const char* BeforeFirstTick = "before_first_tick";
    // Name of the automatic trigger made when the main character dies.
    static constexpr const char* HeroDead = "__obj_hero_dead__";
    // Version of the "<TriggerManager>" block written.
    static constexpr int32_t BlockVersion = 1;

    // An empty list, not cleared, no event parameters.
    TriggerManager();
    TriggerManager(const TriggerManager&) = delete;
    TriggerManager& operator=(const TriggerManager&) = delete;
    // Clears the list.
    ~TriggerManager();

    // Evaluates the triggers for this tick; then the exit grids and the death check.
    void update();
    // Chooses the death text (a saved game goes on with the one it stored) and runs the
    // "before_first_tick" triggers once.
    void startMission();
    // Fires the skill-use event with its parameters.
    void onSkillUse(EntityHandle user, EntityHandle target, const halcyx::WideString& skillName);
    // Fires the speech event for the node.
    void onSpeech(const halcyx::WideString& nodeName);
    // Fires the squad-tab right-click event for the unit.
    void onTabRightClick(EntityHandle unit);
    // Runs the event evaluation of every trigger waiting for the event bit; finished ones are deleted.
    void fireEvent(uint32_t eventBit);

    // Appends a trigger; the manager owns it.
    void add(std::unique_ptr<Trigger> trigger);
    // Takes the trigger out of the list without deleting it; null when it is not there.
    std::unique_ptr<Trigger> remove(Trigger* trigger);
    // The triggers in order; the manager keeps them.
    std::vector<Trigger*> triggerList() const;
    // Reverses the order of the triggers i to j inclusive.
    void reverse(int32_t i, int32_t j);
    // Deletes every trigger; marks the list cleared.
    void clear();
    // Re-arms every trigger (inert ones included); marks the list cleared.
    void resetAll();

    // Reads a "<TriggerManager>" block in place of the list; false on another
    // tag, a refused count, a trigger that failed to read or a stream error.
    bool read(halcyx::BIStream& in);
    // Writes the list as a "<TriggerManager>" block; true while the stream is good.
    bool write(halcyx::BOStream& out) const;

    // True after clear or resetAll until the next update or mission start.
    bool isListCleared() const { return listCleared_; }
    // The event parameters, set only while their event fires.
    EntityHandle skillUser() const { return skillUser_; }
    EntityHandle skillTarget() const { return skillTarget_; }
    const halcyx::WideString& skillName() const { return skillName_; }
    const halcyx::WideString& speechNode() const { return speechNode_; }
    EntityHandle tabUnit() const { return tabUnit_; }
    // Clears a stored event handle found stale.
    void forgetSkillUser() { skillUser_ = EntityHandle(); }
    void forgetSkillTarget() { skillTarget_ = EntityHandle(); }
    void forgetTabUnit() { tabUnit_ = EntityHandle(); }

    // The count of clears and resets of any manager in this process.
    static uint32_t clearGeneration() { return clearGeneration_; }
    // The text key this manager's world shows when the main character dies.
    const halcyx::WideString& deathText() const { return deathText_; }
    // Replaces the death text.
    void setDeathText(const halcyx::WideString& key) { deathText_ = key; }
    // The failure key ("failure01" to "failure04") that a calendar time in seconds chooses.
    static halcyx::WideString deathTextForSeed(int64_t calendarSeconds);

private:
    // Appends the automatic trigger that shows the death text and ends the mission.
    void addDeathTrigger();
    // Removes (and deletes) the trigger at the index.
    void eraseAt(size_t index);

    static uint32_t clearGeneration_;

    std::vector<std::unique_ptr<Trigger>> triggers_;
    bool listCleared_ = false;
    EntityHandle skillUser_;
    EntityHandle skillTarget_;
    halcyx::WideString skillName_;
    halcyx::WideString speechNode_;
    EntityHandle tabUnit_;
    halcyx::WideString deathText_;
};

} // namespace kyv
