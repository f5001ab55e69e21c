#pragma once
// The event manager: the devices polled each frame, sending events to the
// bindings of their type, and the deferred list worked off after polling.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "halcyx/event/Event.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/memory/ObjectManager.h"

namespace halcyx {

class EventHandler;

// An event waiting for the deferred pass: a copy of the binding (a connection
// of its target) and a clone of the event.
struct DeferredEvent {
    EventCallback binding;
    std::unique_ptr<Event> event;
};

// The device list is the manager's object list.
class EventManager : public ObjectManager {
public:
    EventManager() = default;
    ~EventManager() override;

    // "EventManager".
    WideString className() const override;
    // Starts the manager; true.
    bool create() override;
    // Deletes every deferred event.
    void destroy() override;
    // Retains the device and appends it (null does nothing).
    virtual void addDevice(EventDevice* device);
    // Removes every entry of the device, releasing one reference each.
    virtual void removeDevice(EventDevice* device);
    // Fills the list with the devices in order of addition.
    virtual void getDevices(std::vector<EventDevice*>& list) const;
    // Polls every device in list order, each held while it runs (a device may
    // leave the list while another polls); true when any had work.
    bool pollDevices();

    // Appends a copy of the binding to the bindings of the type.
    void addListener(const EventCallback& binding, int32_t typeId);
    // Removes the type's bindings with the same target and member function.
    void removeBinding(const EventCallback& binding, int32_t typeId);
    // Removes every binding of the type that targets the handler.
    void removeListener(EventHandler* handler, int32_t typeId);
    // Removes every binding of every type that targets the handler.
    void removeHandler(EventHandler* handler);

    // Delivers the event to every binding of its type, in registration order.
    void sendEvent(const Event& event);
    // Delivers one event to one binding: now when immediate, else deferred.
    void dispatch(const EventCallback& binding, const Event& event);
    // Works off the deferred list; true when it delivered at least one event.
    bool processDeferred();
    // Number of events waiting in the deferred list.
    int32_t deferredCount() const { return static_cast<int32_t>(deferred_.size()); }

private:
    std::deque<DeferredEvent> deferred_;
};

// The one event manager of the process.
extern EventManager eventManager;

} // namespace halcyx
