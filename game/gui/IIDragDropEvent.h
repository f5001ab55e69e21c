#pragma once
// "IIDragDrop": an item row was dragged and released over a window. Like
// the mouse event it names both windows weakly and carries the item and the
// hands, so an owner whose row or target has gone by delivery drops it.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/Event.h"
#include "halcyx/math/Point.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

class WIIBase;

class IIDragDropEvent : public halcyx::Event {
public:
    // Type id registered as "IIDragDrop".
    static const int32_t eventTypeId;

    // From the row to the window under the release point; the point in the row's coordinates.
    IIDragDropEvent(WIIBase* source, halcyx::WWindow* target, const halcyx::Point& point);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with every member.
    std::unique_ptr<halcyx::Event> clone() const override;

    // The dragged row while it exists, else null.
    WIIBase* source() const;
    // The window dropped on while it exists, else null.
    halcyx::WWindow* target() const { return target_.get(); }
    // Whether both windows still exist: an event that lost either is dropped.
    bool isLive() const { return source() != nullptr && target() != nullptr; }

    EntityHandle item;       // the dragged row's item when the event was made
    int32_t handIndex = -1;  // the dragged row's hand (0, 1), else -1
    int32_t targetHand = -1; // the hand of the hand slot dropped on (or on a part of it), else -1
    int32_t x = 0;           // the release point in the row's coordinates
    int32_t y = 0;

private:
    halcyx::WindowWatch source_;
    halcyx::WindowWatch target_;
};

} // namespace kyv
