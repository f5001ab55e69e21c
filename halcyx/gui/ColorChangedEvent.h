#pragma once
// "color changed": a colour picker or colour dialog changed its colour.
#include <cstdint>
#include <memory>

#include "halcyx/math/ColorVector.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

class ColorChangedEvent : public WindowEvent {
public:
    static const int32_t eventTypeId;
    // The source window and its new colour.
    ColorChangedEvent(WWindow* source, const ColorVector& color) : WindowEvent(source), color(color) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<Event> clone() const override;

    ColorVector color;
};

} // namespace halcyx
