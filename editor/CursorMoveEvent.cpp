/*
 * Registers the event's type id during static initialisation and copies events for holders of the
 * base type.
 */
#include "editor/CursorMoveEvent.h"

namespace kyv {

const int32_t CursorMoveEvent::eventTypeId = halcyx::registerEventType("cursor move");

std::unique_ptr<halcyx::Event> CursorMoveEvent::clone() const
{
    return std::make_unique<CursorMoveEvent>(*this);
}

} // namespace kyv
