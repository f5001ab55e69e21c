#pragma once
// One entry of the event-type registry: the type's name and the bindings
// registered for it, in registration order.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// A registered binding. Senders work on a snapshot of these, so an entry
// removed during a delivery is marked and skipped rather than freed under them.
struct EventListener {
    explicit EventListener(const EventCallback& b) : binding(b) {}
    EventCallback binding;
    bool removed = false;
};

class EventType {
public:
    explicit EventType(const WideString& name) : name_(name) {}

    // The name the type was registered under.
    const WideString& name() const { return name_; }
    // Appends a copy of the binding.
    void addBinding(const EventCallback& binding);
    // Removes the bindings whose target and member function equal the given one.
    void removeBinding(const EventCallback& binding);
    // Removes every binding whose target is the handler.
    void removeTarget(const EventHandler* handler);
    // The current bindings, for one delivery.
    std::vector<std::shared_ptr<EventListener>> snapshot() const { return bindings_; }
    // Number of bindings.
    int32_t bindingCount() const { return static_cast<int32_t>(bindings_.size()); }

private:
    template <class Pred> void removeIf(Pred pred);

    WideString name_;
    std::vector<std::shared_ptr<EventListener>> bindings_;
};

// The registered type of the id; null when the id lies outside the registry or
// the registry does not exist (before the first registration, after exit).
EventType* eventTypeAt(int32_t id);

} // namespace halcyx
