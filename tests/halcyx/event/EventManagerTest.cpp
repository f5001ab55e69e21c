/*
 * Checks how events reach handlers through the global eventManager, and how it polls and retains
 * devices. A Receiver is bound to an event type or fired directly through its EventCallback;
 * immediate events run inside the send, while deferred ones wait for processDeferred. Receivers
 * record what arrives and can run an action in the middle of a delivery, which is how the tests
 * alter bindings, destroy handlers or start a nested pass while the manager is working. Since the
 * manager and the warning channel are shared by the tests, the fixture resets both after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

// A test event whose delivery mode is chosen per instance.
class PingEvent : public Event {
public:
    static const int32_t eventTypeId;
    explicit PingEvent(int v = 0, bool now = false) : value(v), immediate(now) {}
    int32_t typeId() const override { return eventTypeId; }
    std::unique_ptr<Event> clone() const override { return std::make_unique<PingEvent>(*this); }
    bool isImmediate() const override { return immediate; }
    int value;
    bool immediate;
};
const int32_t PingEvent::eventTypeId = registerEventType("ping");

// The same name registered again: an unrelated type.
class PingTwinEvent : public PingEvent {
public:
    // Hides the inherited id, so code naming PingTwinEvent::eventTypeId gets its own registration.
    // typeId must be overridden as well, because the inherited version returns the PingEvent id.
    static const int32_t eventTypeId;
    using PingEvent::PingEvent;
    int32_t typeId() const override { return eventTypeId; }
    // Without this override a copy would be sliced to a PingEvent and carry that type's id.
    std::unique_ptr<Event> clone() const override { return std::make_unique<PingTwinEvent>(*this); }
};
const int32_t PingTwinEvent::eventTypeId = registerEventType("ping");

// Records every ping it receives; an optional action runs inside the delivery.
class Receiver : public EventHandler {
public:
    explicit Receiver(std::vector<std::string>* log = nullptr, std::string name = "r")
        : log_(log), name_(std::move(name))
    {
    }
    void onPing(const PingEvent& e)
    {
        values.push_back(e.value);
        if (log_)
            log_->push_back(name_ + ":" + std::to_string(e.value));
        // The action runs last because a test may destroy this receiver inside it; reading a
        // member afterwards would touch a dead object.
        if (action)
            action(e);
    }
    void onOther(const PingEvent&) { ++others; }
    // Builds a new callback on each call, so a removal that passes binding() relies on matching
    // target and function, not on the identity of the callback object.
    EventCallback binding() { return EventCallback(this, &Receiver::onPing); }

    std::vector<int> values;
    int others = 0;
    std::function<void(const PingEvent&)> action;

private:
    // Not owned and may be null; a log that is passed in must outlive the receiver.
    std::vector<std::string>* log_;
    std::string name_;
};

// Kept at namespace scope because captureWarning is a plain function and has no object to store
// its lines in.
std::vector<std::string> g_warnings;
int32_t captureWarning(const char* line)
{
    g_warnings.emplace_back(line);
    return 0;
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous handler has to be read before it is replaced, or TearDown would have
        // nothing to put back.
        savedWarning_ = warningChannel.handler;
        warningChannel.setHandler(captureWarning);
        g_warnings.clear();
    }
    void TearDown() override
    {
        // Runs after the test body's local receivers are gone. The capture handler is still
        // installed here, so a warning raised during destroy would land in g_warnings.
        eventManager.destroy();
        warningChannel.setHandler(savedWarning_);
    }
    ReportHandler savedWarning_ = nullptr;
};

TEST_F(EventManagerTest, NameRegisteredTwiceGivesTwoUnrelatedTypes)
{
    // Both ids are initialised in the order of their definitions in this file, with no
    // registration between them, so the second is expected to be the next number.
    EXPECT_EQ(PingTwinEvent::eventTypeId, PingEvent::eventTypeId + 1);
    Receiver r;
    eventManager.addListener(r.binding(), PingEvent::eventTypeId);
    eventManager.sendEvent(PingTwinEvent(1, true));
    // Deferred this time, so both delivery paths are shown to skip a listener of the other type.
    // The PingEvent sent at the end proves that the listener was registered all along.
    eventManager.sendEvent(PingTwinEvent(2));
    eventManager.processDeferred();
    EXPECT_TRUE(r.values.empty());
    eventManager.sendEvent(PingEvent(3, true));
    EXPECT_EQ(r.values, std::vector<int>({3}));
}

TEST_F(EventManagerTest, ImmediateArrivesInsideSendDeferredAtTheNextPass)
{
    std::vector<std::string> log;
    Receiver a(&log, "a"), b(&log, "b");
    eventManager.addListener(a.binding(), PingEvent::eventTypeId);
    eventManager.addListener(b.binding(), PingEvent::eventTypeId);

    eventManager.sendEvent(PingEvent(1, true));
    EXPECT_EQ(log, std::vector<std::string>({"a:1", "b:1"}));

    log.clear();
    eventManager.sendEvent(PingEvent(2));
    EXPECT_TRUE(log.empty());
    // The count is per receiver, not per event: one send to two listeners leaves two entries.
    EXPECT_EQ(eventManager.deferredCount(), 2);
    EXPECT_TRUE(eventManager.processDeferred());
    EXPECT_EQ(log, std::vector<std::string>({"a:2", "b:2"}));
    EXPECT_FALSE(eventManager.processDeferred());
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(EventManagerTest, SendToUnknownTypeDeliversNothing)
{
    class Stray : public PingEvent {
    public:
        int32_t typeId() const override { return 100000; }
    };
    Receiver r;
    eventManager.addListener(r.binding(), 100000); // ignored
    // A default Stray is not immediate, so if the manager accepted its id the event would show up
    // in the deferred count.
    eventManager.sendEvent(Stray());
    EXPECT_EQ(eventManager.deferredCount(), 0);
}

TEST_F(EventManagerTest, DeferredEventOfDestroyedHandlerIsDropped)
{
    auto r = std::make_unique<Receiver>();
    Receiver survivor;
    eventManager.addListener(r->binding(), PingEvent::eventTypeId);
    eventManager.addListener(survivor.binding(), PingEvent::eventTypeId);
    eventManager.sendEvent(PingEvent(5));
    EXPECT_EQ(r->connectionCount(), 2); // registry entry + pending copy
    r.reset();
    // Destroying the handler leaves its entry in the list; the next pass discards it without a
    // delivery.
    EXPECT_EQ(eventManager.deferredCount(), 2);
    EXPECT_TRUE(eventManager.processDeferred());
    EXPECT_EQ(survivor.values, std::vector<int>({5}));
    // Its registration went with it.
    eventManager.sendEvent(PingEvent(6));
    EXPECT_EQ(eventManager.deferredCount(), 1);
}

TEST_F(EventManagerTest, BindingConnectionsFollowCopiesAndHandlerLifetime)
{
    auto r = std::make_unique<Receiver>();
    EventCallback held = r->binding();
    EXPECT_EQ(r->connectionCount(), 1);
    {
        EventCallback copy = held;
        std::vector<EventCallback> many(3, held); // copies made while growing stay listed once each
        many.push_back(held);
        // One for held, one for copy, three from the vector's constructor and one pushed: 1 + 1 +
        // 3 + 1 = 6. Temporaries made on the way must have disconnected again.
        EXPECT_EQ(r->connectionCount(), 6);
    }
    EXPECT_EQ(r->connectionCount(), 1);

    EventCallback other;
    other = held;
    EXPECT_TRUE(other.sameBinding(held));
    // The target is the same but the member function differs, and both must match.
    EXPECT_FALSE(other.sameBinding(EventCallback(r.get(), &Receiver::onOther)));
    r.reset();
    EXPECT_EQ(held.target(), nullptr);
    EXPECT_EQ(other.target(), nullptr);
    held.fire(PingEvent(1, true)); // does nothing
    EXPECT_EQ(eventManager.deferredCount(), 0);

    // A member function of a base class, bound through the derived object.
    struct Derived : Receiver {};
    Derived d;
    EventCallback viaDerived(&d, &Receiver::onPing);
    // Binding through a Derived pointer must compare equal to the binding made inside Receiver,
    // otherwise a removal by one form would miss the other.
    EXPECT_TRUE(viaDerived.sameBinding(d.binding()));
    viaDerived.fire(PingEvent(4, true));
    EXPECT_EQ(d.values, std::vector<int>({4}));
}

TEST_F(EventManagerTest, RemovingBindings)
{
    Receiver a, b;
    const int32_t id = PingEvent::eventTypeId;
    auto sendNow = [] { eventManager.sendEvent(PingEvent(1, true)); };

    eventManager.addListener(a.binding(), id);
    eventManager.addListener(EventCallback(&a, &Receiver::onOther), id);
    eventManager.addListener(b.binding(), id);
    eventManager.removeBinding(a.binding(), id); // only the onPing binding of a
    sendNow();
    EXPECT_EQ(a.values.size(), 0u);
    EXPECT_EQ(a.others, 1);
    EXPECT_EQ(b.values.size(), 1u);

    // Takes no member function, so it also drops the onOther binding that removeBinding left in
    // place.
    eventManager.removeListener(&a, id);
    sendNow();
    EXPECT_EQ(a.others, 1);
    EXPECT_EQ(b.values.size(), 2u);

    eventManager.removeListener(&b, PingTwinEvent::eventTypeId); // other type: no effect
    eventManager.removeBinding(b.binding(), -1);                 // outside the registry
    sendNow();
    EXPECT_EQ(b.values.size(), 3u);
    eventManager.removeHandler(&b);
    sendNow();
    EXPECT_EQ(b.values.size(), 3u);
    EXPECT_EQ(b.connectionCount(), 0);
}

TEST_F(EventManagerTest, ImmediateHandlerChangesBindingsOfItsOwnTypeDuringDelivery)
{
    std::vector<std::string> log;
    Receiver first(&log, "first");
    auto doomed = std::make_unique<Receiver>(&log, "doomed");
    Receiver removed(&log, "removed");
    Receiver late(&log, "late");
    const int32_t id = PingEvent::eventTypeId;
    first.action = [&](const PingEvent&) {
        doomed.reset();                                    // destroys a later receiver
        eventManager.removeBinding(removed.binding(), id); // unregisters another
        eventManager.addListener(late.binding(), id);      // registers a new one
    };
    eventManager.addListener(first.binding(), id);
    eventManager.addListener(doomed->binding(), id);
    eventManager.addListener(removed.binding(), id);

    eventManager.sendEvent(PingEvent(1, true));
    // The two receivers taken out during the send are skipped, and the one added during it is not
    // reached until the next send.
    EXPECT_EQ(log, std::vector<std::string>({"first:1"}));

    // Left in place, the action would register late once more on the second send.
    first.action = nullptr;
    log.clear();
    eventManager.sendEvent(PingEvent(2, true));
    EXPECT_EQ(log, std::vector<std::string>({"first:2", "late:2"}));
}

TEST_F(EventManagerTest, SpammingDeferredListIsCutOffEachFrame)
{
    Receiver r;
    EventCallback binding = r.binding();
    // Each delivery queues one deferred successor, so the list never shrinks and only the pass
    // limit can end processDeferred.
    r.action = [&](const PingEvent& e) { binding.fire(PingEvent(e.value + 1)); };
    for (int i = 0; i < 10; ++i)
        binding.fire(PingEvent(0));

    EXPECT_TRUE(eventManager.processDeferred());
    // Ten pending events give 60 deliveries, and the next test's single event gives 42; both fit
    // 40 plus two per event pending at the start. Every delivery adds one entry, so 10 are still
    // pending afterwards.
    EXPECT_EQ(r.values.size(), 60u);
    EXPECT_EQ(eventManager.deferredCount(), 10);
    ASSERT_EQ(g_warnings.size(), 1u);
    // A substring search: text around it may vary, but this part, including the number in
    // parentheses, must match exactly.
    EXPECT_NE(g_warnings[0].find("halcyx/event/event_manager(293): warning: "
                                 "Something nasty in the defered list is spamming"),
              std::string::npos);
}

TEST_F(EventManagerTest, ListEmptiedWithTheLastPassStillWarns)
{
    // 1 pending event gives 42 passes; a chain of exactly 42 deliveries uses them all.
    Receiver r;
    EventCallback binding = r.binding();
    r.action = [&](const PingEvent& e) {
        // Values 0 to 41 make 42 deliveries. The last one queues nothing, so the list is empty at
        // the very moment the limit is reached, and the warning is still expected.
        if (e.value < 41)
            binding.fire(PingEvent(e.value + 1));
    };
    binding.fire(PingEvent(0));
    eventManager.processDeferred();
    EXPECT_EQ(r.values.size(), 42u);
    EXPECT_EQ(eventManager.deferredCount(), 0);
    EXPECT_EQ(g_warnings.size(), 1u);
}

TEST_F(EventManagerTest, NestedPassInsideAHandlerDeliversEachEventOnce)
{
    // A handler that runs a modal loop works off the same list re-entrantly;
    // it may also destroy handlers whose events are still pending.
    std::vector<std::string> log;
    Receiver outer(&log, "outer");
    auto victim = std::make_unique<Receiver>(&log, "victim");
    Receiver inner(&log, "inner");
    outer.action = [&](const PingEvent& e) {
        if (e.value != 1)
            return;
        inner.binding().fire(PingEvent(10)); // raised inside the modal loop
        // The outer pass is still delivering outer:1. The nested one takes what remains in queue
        // order, 2, 3 and then the new 10, and leaves nothing for the outer pass to repeat.
        EXPECT_TRUE(eventManager.processDeferred());
        victim.reset();
    };
    outer.binding().fire(PingEvent(1));
    victim->binding().fire(PingEvent(2));
    outer.binding().fire(PingEvent(3));
    EXPECT_TRUE(eventManager.processDeferred());
    EXPECT_EQ(log, std::vector<std::string>({"outer:1", "victim:2", "outer:3", "inner:10"}));
    EXPECT_FALSE(eventManager.processDeferred());
}

TEST_F(EventManagerTest, HandlerDestroyedByItsOwnDelivery)
{
    auto self = std::make_unique<Receiver>();
    Receiver other;
    // Destroys the receiver whose onPing is still on the call stack; the manager must then go on
    // to the next listener without using the dead one.
    self->action = [&](const PingEvent&) { self.reset(); };
    eventManager.addListener(self->binding(), PingEvent::eventTypeId);
    eventManager.addListener(other.binding(), PingEvent::eventTypeId);
    eventManager.sendEvent(PingEvent(1, true));
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(other.values.size(), 1u);
}

TEST_F(EventManagerTest, DestroyDropsPendingEvents)
{
    Receiver r;
    r.binding().fire(PingEvent(1));
    r.binding().fire(PingEvent(2));
    // The temporary callbacks are gone by now, so these two connections belong to the pending
    // entries, and destroy has to release them.
    EXPECT_EQ(r.connectionCount(), 2);
    eventManager.destroy();
    EXPECT_EQ(eventManager.deferredCount(), 0);
    EXPECT_EQ(r.connectionCount(), 0);
    EXPECT_FALSE(eventManager.processDeferred());
}

// Overrides poll alone, so className still gives the base class's name, which the test below
// checks.
class CountingDevice : public EventDevice {
public:
    bool poll() override { return true; }
};

TEST_F(EventManagerTest, DevicesAreRetainedInOrderAndRemovedWithEveryEntry)
{
    auto a = makeRef<CountingDevice>();
    auto b = makeRef<CountingDevice>();
    EXPECT_EQ(a->className(), WideString("EventDevice"));
    eventManager.addDevice(a.get());
    eventManager.addDevice(nullptr);
    eventManager.addDevice(b.get());
    eventManager.addDevice(a.get());
    // One reference from the local pointer and one for each of the two list entries; the null
    // device added between them is not listed.
    EXPECT_EQ(a->refCount(), 3);

    // Starts with seven nulls to show that getDevices replaces the old contents and size instead
    // of appending.
    std::vector<EventDevice*> list(7, nullptr);
    eventManager.getDevices(list);
    EXPECT_EQ(list, std::vector<EventDevice*>({a.get(), b.get(), a.get()}));

    eventManager.removeDevice(a.get());
    EXPECT_EQ(a->refCount(), 1);
    eventManager.getDevices(list);
    EXPECT_EQ(list, std::vector<EventDevice*>({b.get()}));
    eventManager.removeDevice(b.get());
    EXPECT_EQ(b->refCount(), 1);
}

// A device whose poll takes itself and the devices after it off the list;
// the list holds their only references.
class LeavingDevice : public EventDevice {
public:
    // The log is borrowed and must outlive the device, because the destructor writes to it too.
    LeavingDevice(std::string* log, char name) : log_(log), name_(name) {}
    bool poll() override
    {
        *log_ += name_;
        std::vector<EventDevice*> listed;
        eventManager.getDevices(listed);
        for (EventDevice* d : listed)
            eventManager.removeDevice(d);
        // Only 'a' reports true. It is polled first, so the overall result must survive a later
        // false from 'b'.
        return name_ == 'a';
    }

protected:
    ~LeavingDevice() override { *log_ += '~'; }

private:
    std::string* log_;
    char name_;
};

TEST_F(EventManagerTest, PollingHoldsEachDeviceWhileTheListChanges)
{
    std::string log;
    // The temporary reference ends with this statement, leaving the manager as the sole owner.
    eventManager.addDevice(makeRef<LeavingDevice>(&log, 'a').get());
    eventManager.addDevice(makeRef<LeavingDevice>(&log, 'b').get());
    EXPECT_TRUE(eventManager.pollDevices()); // a empties the list; b is still polled
    // Both names come before both '~' marks: neither device was destroyed until polling had
    // finished with the two of them, although 'a' had already removed both from the list.
    EXPECT_EQ(log, "ab~~");
    std::vector<EventDevice*> listed;
    eventManager.getDevices(listed);
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(eventManager.pollDevices());
}

} // namespace
