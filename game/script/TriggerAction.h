#pragma once
// The base of every trigger action: the run state that lets an action take
// time (started, finished, the next poll's game time) and the blocking flag
// that holds back the actions after it until it has finished. A run starts
// the action once, then polls it on later ticks at its poll interval.
#include "game/script/TriggerProperty.h"

namespace kyv {

class TriggerAction : public TriggerProperty {
public:
    // True: an action.
    bool isAction() const override;
    // Declares "started", "finished", "blocking" and "nextTick" (run state, not shown).
    void describeProperties(EntityStream& stream) override;
    // Ready for another run: not started, not finished, next poll at 0; blocking stays.
    void reset() override;
    // Starts the action once, then polls it when due; true when it has finished.
    bool run() override;
    // True when the action does not block or has finished.
    bool canContinue() const override;
    bool isBlocking() const override { return blocking_; }
    void setBlocking(bool blocking) override { blocking_ = blocking; }

    // Does what the action does when it starts (nothing here).
    virtual void start();
    // Game seconds until the next poll (0 here).
    virtual float getPollInterval() const;
    // Checks or advances an action that takes time; true when finished (true here).
    virtual bool poll();

    bool isStarted() const { return started_; }
    bool isFinished() const { return finished_; }
    float nextTick() const { return nextTick_; }

private:
    bool started_ = false;
    bool finished_ = false;
    bool blocking_ = false;
    float nextTick_ = 0.0f;
};

} // namespace kyv
