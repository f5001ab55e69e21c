#pragma once
// Sent to an undo stack's owner when the document's modified state flips.
#include "halcyx/event/Event.h"

namespace halcyx {

class UndoStack;

class DirtyChangedEvent : public Event {
public:
    // Type id registered as "dirty changed".
    static const int32_t eventTypeId;

    DirtyChangedEvent(UndoStack* stack, bool modified) : stack_(stack), modified_(modified) {}

    int32_t typeId() const override { return eventTypeId; }
    // A copy of the event.
    std::unique_ptr<Event> clone() const override;

    // The stack that changed.
    UndoStack* stack() const { return stack_; }
    // The new state: true when the document differs from its saved state.
    bool isModified() const { return modified_; }

private:
    UndoStack* stack_;
    bool modified_;
};

} // namespace halcyx
