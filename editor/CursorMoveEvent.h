#pragma once
// "cursor move": the editor map view's cursor moved to another (snapped) map cell.
#include <cstdint>

#include "halcyx/event/Event.h"

namespace kyv {

class CursorMoveEvent : public halcyx::Event {
public:
    // Type id registered as "cursor move".
    static const int32_t eventTypeId;
    CursorMoveEvent(int32_t x, int32_t y, int32_t z) : x(x), y(y), z(z) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy of the event.
    std::unique_ptr<halcyx::Event> clone() const override;

    int32_t x;
    int32_t y;
    int32_t z;
};

} // namespace kyv
