/*
 * Registers the event's type id at start-up and clones the event together with its row record.
 */
#include "editor/toolbar/ToolBarParamChangedEvent.h"

namespace kyv {

const int32_t ToolBarParamChangedEvent::eventTypeId = halcyx::registerEventType("toolbar param changed");

std::unique_ptr<halcyx::Event> ToolBarParamChangedEvent::clone() const
{
    return std::make_unique<ToolBarParamChangedEvent>(*this);
}

} // namespace kyv
