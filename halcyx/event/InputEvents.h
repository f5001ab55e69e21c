#pragma once
// The input events the display's window makes from keyboard and mouse
// messages: key press and release, mouse move, press, release, double click
// and wheel. All are delivered deferred; each carries the time of its message
// (64-bit milliseconds) and the modifier word of the moment.
#include <cstdint>

#include "halcyx/event/Event.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/math/Point.h"

namespace halcyx {

// Mouse buttons of the mouse events.
enum MouseEventButton : uint8_t { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 3 };

class KeyPressEvent : public Event {
public:
    // Type id registered as "key press".
    static const int32_t eventTypeId;

    // A key press: the typed character (0 when none), the engine key code.
    KeyPressEvent(uint8_t character, uint8_t keyCode, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    uint8_t character;
    uint8_t keyCode;
    KeyModifiers modifiers;
};

class KeyReleaseEvent : public Event {
public:
    // Type id registered as "key release".
    static const int32_t eventTypeId;

    // A key release, fields as the key press.
    KeyReleaseEvent(uint8_t character, uint8_t keyCode, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    uint8_t character;
    uint8_t keyCode;
    KeyModifiers modifiers;
};

class MouseMoveEvent : public Event {
public:
    // Type id registered as "mouse move".
    static const int32_t eventTypeId;

    // The mouse is at the point (the display's picture coordinates).
    MouseMoveEvent(const Point& point, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    KeyModifiers modifiers;
    Point point;
};

class MousePressEvent : public Event {
public:
    // Type id registered as "mouse press".
    static const int32_t eventTypeId;

    // A button (1 left, 2 right, 3 middle) went down at the point.
    MousePressEvent(const Point& point, uint8_t button, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    uint8_t button;
    KeyModifiers modifiers;
    Point point;
};

class MouseReleaseEvent : public Event {
public:
    // Type id registered as "mouse release".
    static const int32_t eventTypeId;

    // A button went up at the point.
    MouseReleaseEvent(const Point& point, uint8_t button, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    uint8_t button;
    KeyModifiers modifiers;
    Point point;
};

class MouseDoubleEvent : public Event {
public:
    // Type id registered as "mouse double".
    static const int32_t eventTypeId;

    // The second press of a double click (sent after its press event).
    MouseDoubleEvent(const Point& point, uint8_t button, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    uint8_t button;
    KeyModifiers modifiers;
    Point point;
};

class MouseWheelEvent : public Event {
public:
    // Type id registered as "mouse wheel".
    static const int32_t eventTypeId;

    // The wheel turned by delta notches (+1.0 per notch away from the user)
    // with the mouse at the point.
    MouseWheelEvent(const Point& point, float delta, KeyModifiers modifiers, uint64_t time);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    uint64_t time;
    float delta;
    KeyModifiers modifiers;
    Point point;
};

} // namespace halcyx
