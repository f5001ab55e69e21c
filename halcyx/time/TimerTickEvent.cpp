/*
 * Registers the timer tick's type id during static initialisation and clones by copying.
 */
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

const int32_t TimerTickEvent::eventTypeId = registerEventType("timer tick");

std::unique_ptr<Event> TimerTickEvent::clone() const
{
    return std::make_unique<TimerTickEvent>(*this);
}

} // namespace halcyx
