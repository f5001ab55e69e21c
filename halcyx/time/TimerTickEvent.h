#pragma once
// The event a timer sends through its binding each time it is due.
#include "halcyx/event/Event.h"

namespace halcyx {

class TimerTickEvent : public Event {
public:
    // Type id registered as "timer tick".
    static const int32_t eventTypeId;

    int32_t typeId() const override { return eventTypeId; }
    // A new tick event.
    std::unique_ptr<Event> clone() const override;
};

} // namespace halcyx
