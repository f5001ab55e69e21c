/*
 * Registers its type id during static initialisation; a clone takes no reference to the display.
 */
#include "halcyx/display/DisplayCloseEvent.h"

namespace halcyx {

const int32_t DisplayCloseEvent::eventTypeId = registerEventType("display close");

std::unique_ptr<Event> DisplayCloseEvent::clone() const
{
    return std::make_unique<DisplayCloseEvent>(*this);
}

} // namespace halcyx
