/*
 * Binds each widget event name to a numeric id while static objects are initialised, and supplies
 * the clones behind the Event interface. A clone is built from the object's own concrete class, so
 * code holding just an Event pointer still gets the full set of fields.
 */
#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

const int32_t ButtonPressEvent::eventTypeId = registerEventType("button press");
const int32_t CheckBoxChangeEvent::eventTypeId = registerEventType("checkbox change");
const int32_t groupBoxChangeEventTypeId = registerEventType("groupbox change");
const int32_t TextChangedEvent::eventTypeId = registerEventType("text change");
const int32_t ScrollEvent::eventTypeId = registerEventType("scroll");
const int32_t SliderChangedEvent::eventTypeId = registerEventType("slider changed");

std::unique_ptr<Event> ButtonPressEvent::clone() const
{
    return std::make_unique<ButtonPressEvent>(*this);
}

std::unique_ptr<Event> CheckBoxChangeEvent::clone() const
{
    return std::make_unique<CheckBoxChangeEvent>(*this);
}

std::unique_ptr<Event> TextChangedEvent::clone() const
{
    return std::make_unique<TextChangedEvent>(*this);
}

std::unique_ptr<Event> ScrollEvent::clone() const
{
    return std::make_unique<ScrollEvent>(*this);
}

// The fraction is taken from the two arguments and is not clamped: 25 of 100 gives 0.25, 150 of
// 100 gives 1.5. The test for 0 keeps an empty slider from dividing by zero.
SliderChangedEvent::SliderChangedEvent(WWindow* source, int32_t value, int32_t maximum)
    : WindowEvent(source),
      value(value),
      maximum(maximum),
      fraction(maximum == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(maximum))
{
}

std::unique_ptr<Event> SliderChangedEvent::clone() const
{
    return std::make_unique<SliderChangedEvent>(*this);
}

} // namespace halcyx
