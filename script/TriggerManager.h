#pragma once
// The mission's triggers as the world drives them: evaluated once per tick,
// cleared with the world, reset for a new round, told of speech events.
// The trigger scripts fill in the triggers themselves.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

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

    // Version of the "<TriggerManager>" block written.
    static constexpr int32_t BlockVersion = 1;
    // Writes the mission's triggers as a "<TriggerManager>" block; true while the stream is good.
    bool write(halcyx::BOStream& out) const;
    // Reads a "<TriggerManager>" block; false on another tag, a stream error or
    // stored triggers (no trigger kind can be read yet).
    bool read(halcyx::BIStream& in);
};

} // namespace kyv
