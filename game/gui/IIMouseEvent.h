#pragma once
// "IIMouse": an item row was pressed or double-clicked. The event is
// delivered after the row's hook has returned, so it names the row weakly:
// an owner asks source() and drops the event when the row has gone. The item
// and the hand are copied when the event is made, so no handler needs the
// row to learn them.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/Event.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

class WIIBase;

class IIMouseEvent : public halcyx::Event {
public:
    // Type id registered as "IIMouse".
    static const int32_t eventTypeId;

    // From the row (its item and hand taken now), with the button, double flag and modifiers.
    IIMouseEvent(WIIBase* source, uint8_t button, bool isDouble, halcyx::KeyModifiers modifiers);
    int32_t typeId() const override { return eventTypeId; }
    // A copy with every member.
    std::unique_ptr<halcyx::Event> clone() const override;

    // The row while it exists, else null.
    WIIBase* source() const;
    // Whether the row still exists: an event whose row has gone is dropped.
    bool isLive() const { return source() != nullptr; }

    EntityHandle item;        // the row's item when the event was made
    int32_t handIndex = -1;   // 0 or 1 from a hand slot, else -1
    uint8_t button = 0;       // 1 left, 2 right
    uint8_t isDouble = 0;     // 1 for a double click
    halcyx::KeyModifiers modifiers = 0;

private:
    halcyx::WindowWatch source_;
};

} // namespace kyv
