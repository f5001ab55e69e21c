#pragma once
// Base of every receiver of events: keeps the list of bindings that target it.
#include <cstdint>
#include <vector>

namespace halcyx {

class EventCallback;

class EventHandler {
public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    // Unregisters the handler's bindings from every event type and clears the
    // target of every binding that still points here.
    virtual ~EventHandler();

    // Records a binding that targets this handler; returns the number of connections.
    int32_t addConnection(EventCallback* callback);
    // Forgets every entry of the binding; returns the number of connections.
    int32_t removeConnection(EventCallback* callback);
    // Number of bindings that currently target this handler.
    int32_t connectionCount() const { return static_cast<int32_t>(connections_.size()); }

private:
    std::vector<EventCallback*> connections_;
};

} // namespace halcyx
