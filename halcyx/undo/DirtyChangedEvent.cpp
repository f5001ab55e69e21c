/*
 * Registers the type id and clones by copying, so a clone points at the same stack.
 */
#include "halcyx/undo/DirtyChangedEvent.h"

namespace halcyx {

const int32_t DirtyChangedEvent::eventTypeId = registerEventType("dirty changed");

std::unique_ptr<Event> DirtyChangedEvent::clone() const
{
    return std::make_unique<DirtyChangedEvent>(*this);
}

} // namespace halcyx
