#pragma once
// Input from a script instead of the display's window: an event device that
// plays one step per poll, sending its events to the event manager exactly as
// the window's message translation does, so they reach the window manager's
// handlers in the deferred pass of the same poll. A step may also run a
// piece of test code at that moment (inside whatever modal loop is running).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "halcyx/event/Event.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/math/Point.h"

namespace windowtest {

using namespace halcyx;

class ScriptedInput : public EventDevice {
public:
    // Each call adds one step (played at one poll) and returns the script.
    ScriptedInput& move(Point at, KeyModifiers modifiers = 0);
    ScriptedInput& mouseDown(Point at, uint8_t button = 1, KeyModifiers modifiers = 0);
    ScriptedInput& mouseUp(Point at, uint8_t button = 1, KeyModifiers modifiers = 0);
    // Press and release in one step.
    ScriptedInput& click(Point at, uint8_t button = 1, KeyModifiers modifiers = 0);
    // Press, double and release in one step, as the window sends a double click.
    ScriptedInput& doubleClick(Point at, uint8_t button = 1, KeyModifiers modifiers = 0);
    ScriptedInput& wheel(Point at, float delta, KeyModifiers modifiers = 0);
    ScriptedInput& keyPress(uint8_t keyCode, uint8_t character = 0, KeyModifiers modifiers = 0);
    ScriptedInput& keyRelease(uint8_t keyCode, uint8_t character = 0, KeyModifiers modifiers = 0);
    // Press and release of a key in one step.
    ScriptedInput& key(uint8_t keyCode, uint8_t character = 0, KeyModifiers modifiers = 0);
    // Any event, as its own step.
    ScriptedInput& send(const Event& event);
    // A step that runs test code.
    ScriptedInput& then(std::function<void()> action);
    // Steps without input.
    ScriptedInput& idle(int32_t polls = 1);

    // Plays the next step; false when none is left.
    bool poll() override;
    // Steps not played yet.
    size_t remaining() const { return steps_.size(); }
    // Drops the steps not played.
    void clear() { steps_.clear(); }

private:
    struct Action {
        std::unique_ptr<Event> event;
        std::function<void()> code;
    };
    using Step = std::vector<Action>;
    ScriptedInput& add(std::vector<std::unique_ptr<Event>> events);

    std::deque<Step> steps_;
};

} // namespace windowtest
