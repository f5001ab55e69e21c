/*
 * Gives each keyboard and mouse event its type id, its constructor and its clone. The ids are
 * registered during static initialisation; afterwards sendEvent uses an event's id to find the
 * listeners, and dispatch clones the event when it has to wait in the deferred list.
 */
#include "halcyx/event/InputEvents.h"

namespace halcyx {

// These initialisers run from top to bottom, so the ids rise in this order. Until they have run an
// id reads as 0, which is also the first valid id, so other static initialisers must not rely on
// them.
const int32_t MouseMoveEvent::eventTypeId = registerEventType("mouse move");
const int32_t MousePressEvent::eventTypeId = registerEventType("mouse press");
const int32_t MouseReleaseEvent::eventTypeId = registerEventType("mouse release");
const int32_t MouseDoubleEvent::eventTypeId = registerEventType("mouse double");
const int32_t MouseWheelEvent::eventTypeId = registerEventType("mouse wheel");
const int32_t KeyPressEvent::eventTypeId = registerEventType("key press");
const int32_t KeyReleaseEvent::eventTypeId = registerEventType("key release");

KeyPressEvent::KeyPressEvent(uint8_t character_, uint8_t keyCode_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), character(character_), keyCode(keyCode_), modifiers(modifiers_)
{
}

std::unique_ptr<Event> KeyPressEvent::clone() const
{
    // The copy must have the exact class: invokeMember casts dynamically to the type the handler
    // expects and drops a mismatch. A derived event therefore needs its own clone.
    return std::make_unique<KeyPressEvent>(*this);
}

KeyReleaseEvent::KeyReleaseEvent(uint8_t character_, uint8_t keyCode_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), character(character_), keyCode(keyCode_), modifiers(modifiers_)
{
}

std::unique_ptr<Event> KeyReleaseEvent::clone() const
{
    return std::make_unique<KeyReleaseEvent>(*this);
}

MouseMoveEvent::MouseMoveEvent(const Point& point_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), modifiers(modifiers_), point(point_)
{
}

std::unique_ptr<Event> MouseMoveEvent::clone() const
{
    return std::make_unique<MouseMoveEvent>(*this);
}

// The button is stored unchecked.
MousePressEvent::MousePressEvent(const Point& point_, uint8_t button_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), button(button_), modifiers(modifiers_), point(point_)
{
}

std::unique_ptr<Event> MousePressEvent::clone() const
{
    return std::make_unique<MousePressEvent>(*this);
}

MouseReleaseEvent::MouseReleaseEvent(const Point& point_, uint8_t button_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), button(button_), modifiers(modifiers_), point(point_)
{
}

std::unique_ptr<Event> MouseReleaseEvent::clone() const
{
    return std::make_unique<MouseReleaseEvent>(*this);
}

// Has a type of its own, so listeners for mouse presses do not receive it.
MouseDoubleEvent::MouseDoubleEvent(const Point& point_, uint8_t button_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), button(button_), modifiers(modifiers_), point(point_)
{
}

std::unique_ptr<Event> MouseDoubleEvent::clone() const
{
    return std::make_unique<MouseDoubleEvent>(*this);
}

// The delta is kept unrounded and unclamped; 0.5 or -2 arrives as given.
MouseWheelEvent::MouseWheelEvent(const Point& point_, float delta_, KeyModifiers modifiers_, uint64_t time_)
    : time(time_), delta(delta_), modifiers(modifiers_), point(point_)
{
}

std::unique_ptr<Event> MouseWheelEvent::clone() const
{
    return std::make_unique<MouseWheelEvent>(*this);
}

} // namespace halcyx
