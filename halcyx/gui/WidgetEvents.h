#pragma once
// The events the engine widgets report user actions with. Each names its
// source widget and is delivered in the event manager's deferred pass.
#include <cstdint>
#include <memory>

#include "halcyx/event/Event.h"
#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

class WWindow;
class WScroller;

// "button press": a button was clicked (or a speed button fired).
class ButtonPressEvent : public Event {
public:
    static const int32_t eventTypeId;
    // The source button and the point in its own coordinates.
    ButtonPressEvent(WWindow* source, const Point& point) : source(source), point(point) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    WWindow* source;
    Point point;
};

// "checkbox change": a check box changed its state.
class CheckBoxChangeEvent : public WindowEvent {
public:
    static const int32_t eventTypeId;
    // The source box and its new state.
    CheckBoxChangeEvent(WWindow* source, bool checked) : WindowEvent(source), checked(checked) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    bool checked;
};

// "text change": an edit box committed its text.
class TextChangedEvent : public WindowEvent {
public:
    static const int32_t eventTypeId;
    // Why editing ended: return or npenter, tab, anything else.
    enum Reason : int32_t { ReasonOther = 0, ReasonReturn = 1, ReasonTab = 2 };
    // The source box, its text, its number values and the reason.
    TextChangedEvent(WWindow* source, const WideString& text, int32_t intValue, float floatValue, int32_t reason)
        : WindowEvent(source), text(text), intValue(intValue), floatValue(floatValue), reason(reason)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    WideString text;
    int32_t intValue;
    float floatValue;
    int32_t reason;
};

// "scroll": a scroller's position changed.
class ScrollEvent : public Event {
public:
    static const int32_t eventTypeId;
    // The source scroller and its new position.
    ScrollEvent(WScroller* source, int32_t position) : source(source), position(position) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    WScroller* source;
    int32_t position;
};

// "slider changed": a slider was moved by the user.
class SliderChangedEvent : public WindowEvent {
public:
    static const int32_t eventTypeId;
    // The source slider, its value and its length; the fraction follows from both.
    SliderChangedEvent(WWindow* source, int32_t value, int32_t maximum);
    // A copy recomputes the fraction.
    SliderChangedEvent(const SliderChangedEvent& other) : SliderChangedEvent(other.source, other.value, other.maximum)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    int32_t value;
    int32_t maximum;
    float fraction; // value / maximum, 0 when the maximum is 0
};

// The id of "groupbox change", registered though no event of it is raised.
extern const int32_t groupBoxChangeEventTypeId;

} // namespace halcyx
