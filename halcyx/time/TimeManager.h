#pragma once
// The time manager: an event device that turns due timers into timer ticks
// and delivers delayed events, once per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/event/Event.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/memory/ObjectManager.h"

namespace halcyx {

class Timer;

// An event waiting for its time: a copy of the binding (a connection of its
// target), a clone of the event, the due time in clock milliseconds and the
// serial the manager gave it (never handed out twice).
struct DelayedEvent {
    EventCallback binding;
    std::unique_ptr<Event> event;
    uint64_t dueTime = 0;
    uint64_t serial = 0;
};

// As a device its class name is "EventDevice", as a manager "ObjectManager".
class TimeManager : public EventDevice, public ObjectManager {
public:
    TimeManager() = default;
    ~TimeManager() override;

    // Adds the manager to the event manager's devices; false (and a fatal
    // report) when the event manager is not created.
    bool create() override;
    // Removes the manager from the event manager's devices.
    void destroy() override;

    // Delivers the due delayed events, then ticks the due timers; true when a
    // delayed event was delivered.
    bool poll() override;

    // Schedules a clone of the event for the binding, delay milliseconds from now.
    DelayedEvent* postEvent(const EventCallback& binding, const Event& event, int32_t delay);
    // Removes and deletes a scheduled event; false when it is not listed.
    bool cancelEvent(DelayedEvent* entry);
    // Number of scheduled events.
    int32_t delayedCount() const { return static_cast<int32_t>(delayed_.size()); }

    // Lists the timer unless it is listed already (called by Timer::start).
    void addTimer(Timer* timer);
    // Removes every entry of the timer (called by Timer::~Timer).
    void removeTimer(Timer* timer);
    // Number of entries in the timer list.
    int32_t timerCount() const { return static_cast<int32_t>(timers_.size()); }

private:
    std::vector<std::unique_ptr<DelayedEvent>> delayed_;
    uint64_t lastSerial_ = 0;
    std::vector<Timer*> timers_;
};

// The one time manager of the process.
extern TimeManager timeManager;

} // namespace halcyx
