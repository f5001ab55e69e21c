#pragma once
// The event base class and the process-wide registry of event types.
#include <cstdint>
#include <memory>

namespace halcyx {

// Base of every event. Each concrete class keeps its type id in a static set by
// registerEventType during static initialisation.
class Event {
public:
    virtual ~Event() = default;

    // The registered type id of the event's class.
    virtual int32_t typeId() const = 0;
    // A heap copy of the event.
    virtual std::unique_ptr<Event> clone() const = 0;
    // True when the event is delivered inside the sender's call, false when it
    // waits for the deferred pass (the default).
    virtual bool isImmediate() const { return false; }

protected:
    Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
};

// Adds an event type under the name and returns its id (consecutive from 0;
// a name registered twice gets two unrelated ids).
int32_t registerEventType(const char* name);
// Number of registered event types.
int32_t eventTypeCount();

} // namespace halcyx
