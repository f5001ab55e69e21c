/*
 * Registers the type id during static initialisation; a clone shares the uncounted display
 * pointer.
 */
#include "halcyx/display/DisplayChangeEvent.h"

namespace halcyx {

const int32_t DisplayChangeEvent::eventTypeId = registerEventType("display change");

std::unique_ptr<Event> DisplayChangeEvent::clone() const
{
    return std::make_unique<DisplayChangeEvent>(*this);
}

} // namespace halcyx
