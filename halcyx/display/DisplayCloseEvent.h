#pragma once
// "display close": sent by a display's window when the user asks to close
// it; delivered at the next pass over the deferred list.
#include "halcyx/event/Event.h"

namespace halcyx {

class Display;

class DisplayCloseEvent : public Event {
public:
    // Type id registered as "display close".
    static const int32_t eventTypeId;

    // The event of a display (not counted).
    explicit DisplayCloseEvent(Display* display) : display(display) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same display.
    std::unique_ptr<Event> clone() const override;

    Display* display;
};

} // namespace halcyx
