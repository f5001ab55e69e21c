#pragma once
// One trigger of a mission's script: conditions that must all hold and actions
// run in order once they do. Polled on its interval, or evaluated only when
// one of its events fires (a skill use, a speech node, a right click on a
// squad tab). A trigger owns its conditions and actions.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/string/WideString.h"
#include "game/script/TriggerProperty.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Trigger {
public:
    // Bits of the event mask.
    static constexpr uint32_t EventPolled = 1;
    static constexpr uint32_t EventSkillUse = 2;
    static constexpr uint32_t EventSpeech = 4;
    static constexpr uint32_t EventTabRightClick = 8;
    // Version of the "<Trigger>" block written.
    static constexpr int32_t BlockVersion = 4;

    // Named "description", interval 1 s, due at once, not repeatable, empty.
    Trigger();
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;
    // Deletes every action and condition.
    ~Trigger();

    // The per-tick evaluation; false when the trigger is finished and is to be dropped.
    bool update();
    // The evaluation when one of its events fires; false when finished and to be dropped.
    bool fireOnEvent();
    // Re-arms: not triggered, no executions, every action reset.
    void reset();
    // True when there are conditions and every one holds (tested in order, stopping at the first false).
    bool conditionsMet();
    // Derives the event mask from the conditions (polled when none is an event condition).
    void computeEventMask();

    const halcyx::WideString& getName() const { return name_; }
    void setName(const halcyx::WideString& name) { name_ = name; }
    bool isRepeatable() const { return repeatable_; }
    void setRepeatable(bool repeatable) { repeatable_ = repeatable; }
    float interval() const { return interval_; }
    void setInterval(float seconds) { interval_ = seconds; }
    float nextCheck() const { return nextCheck_; }
    void setNextCheck(float gameSeconds) { nextCheck_ = gameSeconds; }
    bool isTriggered() const { return triggered_; }
    void setTriggered(bool triggered) { triggered_ = triggered; }
    uint32_t eventMask() const { return eventMask_; }
    void setEventMask(uint32_t mask) { eventMask_ = mask; }
    bool isForceFire() const { return forceFire_; }
    // Fires the trigger at its next due check without testing its conditions.
    void setForceFire(bool force) { forceFire_ = force; }
    int32_t executionCount() const { return executionCount_; }

    // Appends the property to the list of its kind; the trigger owns it.
    void addProperty(std::unique_ptr<TriggerProperty> property);
    // Takes the property out of its list without deleting it; null when it is not there.
    std::unique_ptr<TriggerProperty> removeProperty(TriggerProperty* property);
    // Reverses the order of the conditions (actions) i to j inclusive.
    void reverseConditions(int32_t i, int32_t j);
    void reverseActions(int32_t i, int32_t j);
    // The conditions (actions) in order; the trigger keeps them.
    std::vector<TriggerProperty*> conditionList() const;
    std::vector<TriggerProperty*> actionList() const;

    // A deep copy through an in-memory "<Trigger>" block; null when it does not read back.
    std::unique_ptr<Trigger> copy();
    // Reads a "<Trigger>" block (versions 1 to 4); false on another tag or a failed read.
    bool read(halcyx::BIStream& in);
    // Writes a "<Trigger>" block of version 4; true when the stream is still good.
    bool write(halcyx::BOStream& out);

private:
    enum class Walk { Done, NotDone, Stopped };
    // Runs the actions in order; the tick's walk also waits while the screen shows a text.
    Walk runActions(bool tickWalk);
    // Back to a new trigger's fields; executionCount and forceFire stay.
    void restoreDefaults();

    halcyx::WideString name_;
    float interval_ = 1.0f;
    float nextCheck_ = 0.0f;
    bool repeatable_ = false;
    std::vector<std::unique_ptr<TriggerProperty>> actions_;
    std::vector<std::unique_ptr<TriggerProperty>> conditions_;
    bool triggered_ = false;
    uint32_t eventMask_ = 0;
    bool forceFire_ = false;
    int32_t executionCount_ = 0;
};

} // namespace kyv
