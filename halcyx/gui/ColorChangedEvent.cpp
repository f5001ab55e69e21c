/*
 * Registers the event's type id at static initialisation and clones events through copy
 * construction.
 */
#include "halcyx/gui/ColorChangedEvent.h"

namespace halcyx {

const int32_t ColorChangedEvent::eventTypeId = registerEventType("color changed");

std::unique_ptr<Event> ColorChangedEvent::clone() const
{
    return std::make_unique<ColorChangedEvent>(*this);
}

} // namespace halcyx
