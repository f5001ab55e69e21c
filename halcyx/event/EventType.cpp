/*
 * Holds the process-wide table of event types and the listeners of each. Registering a type
 * appends it and returns its index as the id; senders look up that id and walk a snapshot of the
 * listeners, while removal marks what it drops.
 */
#include "halcyx/event/EventType.h"

#include "halcyx/event/Event.h"

namespace halcyx {

namespace {

// Set when the registry has been destroyed at exit: handlers destroyed later
// must not reach it.
bool g_registryGone = false;

struct Registry {
    Registry() { types.reserve(200); }
    // Runs before the vector and its bindings are destroyed, so lookups made during that
    // destruction already find nothing.
    ~Registry() { g_registryGone = true; }
    std::vector<EventType> types;
};

// Lets lookups test for the registry without constructing it.
Registry* g_registry = nullptr;

// Built on first use, so static initialisers in different files may register in any order.
Registry& registry()
{
    static Registry instance;
    g_registry = &instance;
    return instance;
}

} // namespace

int32_t registerEventType(const char* name)
{
    std::vector<EventType>& types = registry().types;
    types.emplace_back(WideString(name));
    return static_cast<int32_t>(types.size() - 1);
}

int32_t eventTypeCount()
{
    if (!g_registry || g_registryGone)
        return 0;
    return static_cast<int32_t>(g_registry->types.size());
}

EventType* eventTypeAt(int32_t id)
{
    if (!g_registry || g_registryGone || id < 0 || id >= eventTypeCount())
        return nullptr;
    // A registration that outgrows the vector's capacity invalidates this pointer.
    return &g_registry->types[static_cast<std::size_t>(id)];
}

void EventType::addBinding(const EventCallback& binding)
{
    bindings_.push_back(std::make_shared<EventListener>(binding));
}

template <class Pred> void EventType::removeIf(Pred pred)
{
    // The dropped entries are destroyed only after the list is consistent again.
    std::vector<std::shared_ptr<EventListener>> dropped;
    std::vector<std::shared_ptr<EventListener>> kept;
    kept.reserve(bindings_.size());
    for (std::shared_ptr<EventListener>& entry : bindings_) {
        if (pred(entry->binding)) {
            // Snapshots share the entry, so a delivery under way sees the mark.
            entry->removed = true;
            dropped.push_back(std::move(entry));
        } else {
            kept.push_back(std::move(entry));
        }
    }
    bindings_.swap(kept);
}

void EventType::removeBinding(const EventCallback& binding)
{
    removeIf([&](const EventCallback& b) { return b.sameBinding(binding); });
}

void EventType::removeTarget(const EventHandler* handler)
{
    // A null handler matches bindings whose target was cleared.
    removeIf([&](const EventCallback& b) { return b.target() == handler; });
}

} // namespace halcyx
