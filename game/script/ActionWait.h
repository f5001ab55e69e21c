#pragma once
// "Wait": holds for a number of game seconds; its expiry is stored with the
// trigger, so a trigger saved during a wait goes on waiting after loading.
#include <cstdint>

#include "game/script/TriggerAction.h"

namespace kyv {

class ActionWait : public TriggerAction {
public:
    // Declares the run state, "Duration (secs)" and "Expire" (run state).
    void describeProperties(EntityStream& stream) override;
    // "Wait %d seconds".
    halcyx::WideString getDescription() const override;
    // "Wait".
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // The expiry becomes the game time plus the duration.
    void start() override;
    // One second between polls.
    float getPollInterval() const override;
    // True once the game time is past the expiry.
    bool poll() override;

    int32_t duration() const { return duration_; }
    void setDuration(int32_t seconds) { duration_ = seconds; }
    float expire() const { return expire_; }

private:
    int32_t duration_ = 0;
    float expire_ = 0.0f;
};

} // namespace kyv
