#include "halcyx/event/EventManager.h"

#include "halcyx/event/EventType.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

EventManager eventManager;

EventManager::~EventManager() = default;

WideString EventManager::className() const
{
    return WideString("EventManager");
}

bool EventManager::create()
{
    return true;
}

void EventManager::destroy()
{
    // Moved out first: destroying a clone may send or dispatch again.
    std::deque<DeferredEvent> pending;
    pending.swap(deferred_);
}

void EventManager::addDevice(EventDevice* device)
{
    objects_.add(device);
}

void EventManager::removeDevice(EventDevice* device)
{
    objects_.remove(device);
}

void EventManager::getDevices(std::vector<EventDevice*>& list) const
{
    // Every entry came through addDevice.
    objects_.get(list);
}

bool EventManager::pollDevices()
{
    bool busy = false;
    for (const RefPtr<EventDevice>& device : objects_.snapshot<EventDevice>())
        busy = device->poll() || busy;
    return busy;
}

void EventManager::addListener(const EventCallback& binding, int32_t typeId)
{
    if (EventType* type = eventTypeAt(typeId))
        type->addBinding(binding);
}

void EventManager::removeBinding(const EventCallback& binding, int32_t typeId)
{
    if (EventType* type = eventTypeAt(typeId))
        type->removeBinding(binding);
}

void EventManager::removeListener(EventHandler* handler, int32_t typeId)
{
    if (EventType* type = eventTypeAt(typeId))
        type->removeTarget(handler);
}

void EventManager::removeHandler(EventHandler* handler)
{
    for (int32_t id = 0, n = eventTypeCount(); id < n; ++id)
        eventTypeAt(id)->removeTarget(handler);
}

void EventManager::sendEvent(const Event& event)
{
    EventType* type = eventTypeAt(event.typeId());
    if (!type)
        return;
    // Immediate handlers may add or remove bindings of this very type (or
    // destroy their targets) while the loop runs: it walks a snapshot, and
    // skips entries removed meanwhile and bindings whose target is gone.
    const std::vector<std::shared_ptr<EventListener>> listeners = type->snapshot();
    for (const std::shared_ptr<EventListener>& entry : listeners) {
        if (!entry->removed && entry->binding.target())
            dispatch(entry->binding, event);
    }
}

void EventManager::dispatch(const EventCallback& binding, const Event& event)
{
    if (event.isImmediate()) {
        binding.invoke(event);
        return;
    }
    deferred_.push_back(DeferredEvent{binding, event.clone()});
}

bool EventManager::processDeferred()
{
    int32_t passes = 2 * deferredCount() + 40;
    bool delivered = false;
    while (passes > 0 && !deferred_.empty()) {
        // The entry leaves the list before its handler runs, so a handler that
        // runs a nested loop (which works off this same list) or dispatches
        // more events never sees it again.
        DeferredEvent entry = std::move(deferred_.front());
        deferred_.pop_front();
        if (entry.binding.target() && entry.binding.hasMethod()) {
            entry.binding.invoke(*entry.event);
            delivered = true;
        }
        --passes;
    }
    if (passes == 0)
        // Part of the report format: this source name and line number, not __FILE__/__LINE__.
        reportErrorAt(warningChannel, "halcyx/event/event_manager", 293,
                      "Something nasty in the defered list is spamming");
    return delivered;
}

} // namespace halcyx
