/*
 * Registers the window event type and clones events, sharing the source window pointer.
 */
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

const int32_t WindowEvent::eventTypeId = registerEventType("window event");

std::unique_ptr<Event> WindowEvent::clone() const
{
    return std::make_unique<WindowEvent>(*this);
}

} // namespace halcyx
