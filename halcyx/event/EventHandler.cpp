#include "halcyx/event/EventHandler.h"

#include <algorithm>

#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventManager.h"

namespace halcyx {

EventHandler::~EventHandler()
{
    // The registered bindings go first, so no entry with a cleared target is
    // left behind in the registry; then every binding still pointing here
    // (held by timers, senders, pending events) loses its target, last first.
    eventManager.removeHandler(this);
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it)
        (*it)->clearTarget();
    connections_.clear();
}

int32_t EventHandler::addConnection(EventCallback* callback)
{
    connections_.push_back(callback);
    return connectionCount();
}

int32_t EventHandler::removeConnection(EventCallback* callback)
{
    connections_.erase(std::remove(connections_.begin(), connections_.end(), callback), connections_.end());
    return connectionCount();
}

} // namespace halcyx
