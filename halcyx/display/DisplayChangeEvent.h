#pragma once
// "display change": sent by a display after its buffers were rebuilt or
// restored; delivered while it is being sent.
#include "halcyx/event/Event.h"

namespace halcyx {

class Display;

class DisplayChangeEvent : public Event {
public:
    // Type id registered as "display change".
    static const int32_t eventTypeId;

    // The event of a display (not counted).
    explicit DisplayChangeEvent(Display* display) : display(display) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same display.
    std::unique_ptr<Event> clone() const override;
    // Immediate.
    bool isImmediate() const override { return true; }

    Display* display;
};

} // namespace halcyx
