#pragma once
// "window event": what a window sends through its callbacks (mouse enter and
// leave, focus gained and lost), naming itself as the source; the base of the
// widgets' own events. Delivered in the deferred pass.
#include "halcyx/event/Event.h"

namespace halcyx {

class WWindow;

class WindowEvent : public Event {
public:
    // Type id registered as "window event".
    static const int32_t eventTypeId;

    // An event from the source window (not owned).
    explicit WindowEvent(WWindow* source) : source(source) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same source.
    std::unique_ptr<Event> clone() const override;

    WWindow* source;
};

} // namespace halcyx
