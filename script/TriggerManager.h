#pragma once
// The mission's triggers as the world drives them: evaluated once per tick,
// cleared with the world, reset for a new round, told of speech events.
// The trigger scripts fill in the triggers themselves.
#include "halcyx/string/WideString.h"

namespace kyv {

class TriggerManager {
public:
    // Evaluates the mission's triggers for this tick.
    void update();
    // Deletes every trigger.
    void clear();
    // Resets every trigger.
    void resetAll();
    // Fires the triggers waiting for the speech event.
    void onSpeech(const halcyx::WideString& eventName);
};

} // namespace kyv
