/*
 * Gives each picker event class its own type id and a way to be copied by a caller that knows it
 * only as an Event. Each clone is a new object of the same class, owned by the caller, with the
 * value it carries copied.
 */
#include "editor/toolbar/PickerEvents.h"

namespace kyv {

using halcyx::Event;
using halcyx::registerEventType;

// The ids are set while static objects are initialised, so other static initialisers must not rely
// on them.
const int32_t PlayerChangedEvent::eventTypeId = registerEventType("player change");
const int32_t NumberChangedEvent::eventTypeId = registerEventType("number change");
const int32_t ModifierChangedEvent::eventTypeId = registerEventType("modifier change");
const int32_t RandomChangedEvent::eventTypeId = registerEventType("random change");
const int32_t TypeChangedEvent::eventTypeId = registerEventType("type change");
const int32_t InventoryChangedEvent::eventTypeId = registerEventType("inventory change");

std::unique_ptr<Event> PlayerChangedEvent::clone() const
{
    return std::make_unique<PlayerChangedEvent>(*this);
}
std::unique_ptr<Event> NumberChangedEvent::clone() const
{
    return std::make_unique<NumberChangedEvent>(*this);
}
std::unique_ptr<Event> ModifierChangedEvent::clone() const
{
    return std::make_unique<ModifierChangedEvent>(*this);
}
std::unique_ptr<Event> RandomChangedEvent::clone() const
{
    return std::make_unique<RandomChangedEvent>(*this);
}
std::unique_ptr<Event> TypeChangedEvent::clone() const
{
    return std::make_unique<TypeChangedEvent>(*this);
}
std::unique_ptr<Event> InventoryChangedEvent::clone() const
{
    return std::make_unique<InventoryChangedEvent>(*this);
}

} // namespace kyv
