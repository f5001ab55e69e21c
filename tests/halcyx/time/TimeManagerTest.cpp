/*
 * Moves a hand-driven clock and checks when timers and delayed events reach their owners, so due
 * times can be tested to the millisecond. frame() advances the ticks, polls the devices listed by
 * the event manager and then runs the deferred pass, where events that are not immediate arrive.
 * The event manager, time manager and tick source are shared by the tests, so the fixture sets
 * them up and takes them down in a fixed order around each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeTicks.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/time/Timer.h"
#include "halcyx/time/TimerTickEvent.h"
#include "tests/support/AddressReuse.h"

using namespace halcyx;

namespace {

// Carries a number that tells the tests which posting arrived. The immediate flag selects delivery
// inside the poll instead of in the deferred pass.
class NoteEvent : public Event {
public:
    static const int32_t eventTypeId;
    explicit NoteEvent(int v, bool now = false) : value(v), immediate(now) {}
    int32_t typeId() const override { return eventTypeId; }
    // Copies the whole object, so value and immediate survive after the posted temporary is gone.
    std::unique_ptr<Event> clone() const override { return std::make_unique<NoteEvent>(*this); }
    bool isImmediate() const override { return immediate; }
    int value;
    bool immediate;
};
const int32_t NoteEvent::eventTypeId = registerEventType("note");

// Owns a timer, as windows and widgets do, and counts what reaches it.
class Owner : public EventHandler {
public:
    void onTick(const TimerTickEvent&) { ++ticks; }
    void onNote(const NoteEvent& e)
    {
        // Recorded before the action runs, so the list shows this note ahead of anything the
        // action causes.
        notes.push_back(e.value);
        if (action)
            action(e);
    }
    EventCallback tickBinding() { return EventCallback(this, &Owner::onTick); }
    EventCallback noteBinding() { return EventCallback(this, &Owner::onNote); }

    // As a member it is destroyed before the EventHandler base, so the timer goes while the
    // handler part still exists.
    Timer timer;
    int ticks = 0;
    std::vector<int> notes;
    std::function<void(const NoteEvent&)> action;
};

std::string g_fatal;
// A plain function can't capture test state, so the reported line is left in g_fatal for the test
// to compare.
int32_t captureFatal(const char* line)
{
    g_fatal = line;
    return 0;
}

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw count starts at 5000 but the clock reads 0, so due times in the tests count from
        // 0.
        testticks::install(5000);
        // timeManager.create() reports a fatal error and returns false while this flag is off, so
        // it has to be set first.
        eventManager.setCreated(true);
        ASSERT_TRUE(eventManager.create());
        ASSERT_TRUE(timeManager.create());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the time manager goes while the event manager still exists, and
        // the real tick source returns last.
        timeManager.destroy();
        eventManager.destroy();
        eventManager.setCreated(false);
        testticks::uninstall();
    }
    // One frame of the application's poll: every device, then the deferred pass.
    static bool frame(uint32_t advanceMs = 0)
    {
        testticks::advance(advanceMs);
        std::vector<EventDevice*> devices;
        eventManager.getDevices(devices);
        bool any = false;
        // The |= doesn't short-circuit, so later devices are polled even after one has returned
        // true. The result speaks for the polls, not for the deferred pass.
        for (EventDevice* d : devices)
            any |= d->poll();
        eventManager.processDeferred();
        return any;
    }
};

TEST_F(TimeManagerTest, CreationNeedsTheEventManager)
{
    std::vector<EventDevice*> devices;
    eventManager.getDevices(devices);
    EXPECT_EQ(devices, std::vector<EventDevice*>({&timeManager}));
    EXPECT_EQ(static_cast<EventDevice&>(timeManager).className(), WideString("EventDevice"));
    EXPECT_EQ(static_cast<ObjectManager&>(timeManager).className(), WideString("ObjectManager"));

    timeManager.destroy();
    // The vector still holds the pointer from the first call, so finding it empty also shows that
    // getDevices replaces the old contents.
    eventManager.getDevices(devices);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(timeManager.refCount(), 1);

    const ReportHandler saved = fatalChannel.handler;
    fatalChannel.setHandler(captureFatal);
    eventManager.setCreated(false);
    EXPECT_FALSE(timeManager.create());
    // Put back before the checks, so the test's handler doesn't stay on the shared channel.
    fatalChannel.setHandler(saved);
    EXPECT_EQ(g_fatal, "halcyx/time/time_manager(27): **fatal error**: eventManager not created\n");
    eventManager.getDevices(devices);
    EXPECT_TRUE(devices.empty());
}

TEST_F(TimeManagerTest, RepeatingTimerTicksOncePerDuePollAndCountsFromTheTick)
{
    Owner o;
    o.timer.start(o.tickBinding(), 100, true);
    frame(100); // due at 100: not strictly before now
    EXPECT_EQ(o.ticks, 0);
    frame(150); // 250: one tick, next due 350
    EXPECT_EQ(o.ticks, 1);
    EXPECT_EQ(o.timer.dueTime(), 350u);
    // The clock now reads 350, equal to the due time, which is not yet late enough; one more
    // millisecond gives the tick and moves the due time to 451.
    frame(100);
    EXPECT_EQ(o.ticks, 1);
    frame(1);
    EXPECT_EQ(o.ticks, 2);
    frame(1000); // a long stall still gives a single tick
    EXPECT_EQ(o.ticks, 3);
    EXPECT_TRUE(o.timer.isRunning());
}

TEST_F(TimeManagerTest, RestartingATimerKeepsOneListEntry)
{
    Owner o;
    for (int i = 0; i < 50; ++i)
        o.timer.start(o.tickBinding(), 10, true);
    EXPECT_EQ(timeManager.timerCount(), 1);
    frame(20);
    EXPECT_EQ(o.ticks, 1);

    o.timer.stop(); // stays listed, ignored
    frame(20);
    EXPECT_EQ(o.ticks, 1);
    EXPECT_EQ(timeManager.timerCount(), 1);
    // The entry left by stop() is taken up again, so the count stays at 1.
    o.timer.start(o.tickBinding(), 10, false);
    EXPECT_EQ(timeManager.timerCount(), 1);
}

TEST_F(TimeManagerTest, OneShotStoppedAndZeroPeriodTimers)
{
    Owner once, stopped, zero;
    once.timer.start(once.tickBinding(), 30, false);
    stopped.timer.start(stopped.tickBinding(), 30, true);
    zero.timer.start(zero.tickBinding(), 0, true);
    frame(10);
    stopped.timer.stop();
    frame(100);
    frame(100);
    EXPECT_EQ(once.ticks, 1);
    EXPECT_FALSE(once.timer.isRunning());
    EXPECT_FALSE(once.timer.repeats());
    EXPECT_EQ(once.timer.dueTime(), 0u);
    EXPECT_EQ(stopped.ticks, 0);
    EXPECT_EQ(zero.ticks, 0);
    // The stopped timer and the zero-period timer are the two still listed, although neither
    // ticks.
    EXPECT_EQ(timeManager.timerCount(), 2); // the one-shot left the list
}

TEST_F(TimeManagerTest, DestroyedOwnerLeavesNoEntryAndGetsNoPendingTick)
{
    auto o = std::make_unique<Owner>();
    Owner keeper;
    o->timer.start(o->tickBinding(), 10, true);
    keeper.timer.start(keeper.tickBinding(), 10, true);
    testticks::advance(20);
    timeManager.poll(); // both ticks wait in the deferred list
    EXPECT_EQ(eventManager.deferredCount(), 2);
    // Destroys the owner between the poll that queued its tick and the pass that would deliver it.
    o.reset();
    EXPECT_EQ(timeManager.timerCount(), 1);
    EXPECT_TRUE(eventManager.processDeferred());
    EXPECT_EQ(keeper.ticks, 1);
}

TEST_F(TimeManagerTest, DelayedEventsArriveAfterTheirDelay)
{
    Owner o;
    timeManager.postEvent(o.noteBinding(), NoteEvent(1), 50);
    DelayedEvent* cancelled = timeManager.postEvent(o.noteBinding(), NoteEvent(2), 50);
    EXPECT_TRUE(timeManager.cancelEvent(cancelled));
    EXPECT_FALSE(timeManager.cancelEvent(cancelled));
    // At exactly 50 the event is not delivered, by the same strict comparison as for timers.
    EXPECT_FALSE(frame(50));
    EXPECT_TRUE(o.notes.empty());
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(o.notes, std::vector<int>({1}));
    EXPECT_EQ(timeManager.delayedCount(), 0);
    EXPECT_FALSE(frame(100));
    EXPECT_EQ(o.connectionCount(), 0);
}

TEST_F(TimeManagerTest, ImmediateDelayedHandlerMayPostAndCancelDuringThePoll)
{
    Owner o;
    DelayedEvent* second = nullptr;
    o.action = [&](const NoteEvent& e) {
        if (e.value != 1)
            return;
        // Both entries were due when this poll began, so cancelling must also reach an entry the
        // running poll has yet to deliver.
        EXPECT_TRUE(timeManager.cancelEvent(second));
        // The clock reads 10, so the due time is 0; even so the note waits for the next poll.
        timeManager.postEvent(o.noteBinding(), NoteEvent(3, true), -10); // already due
    };
    timeManager.postEvent(o.noteBinding(), NoteEvent(1, true), 5);
    second = timeManager.postEvent(o.noteBinding(), NoteEvent(2, true), 5);
    EXPECT_TRUE(frame(10));
    EXPECT_EQ(o.notes, std::vector<int>({1}));
    EXPECT_TRUE(frame(0));
    EXPECT_EQ(o.notes, std::vector<int>({1, 3}));
}

// A handler that cancels a due entry and posts new due ones until the
// allocator places one where the cancelled entry was: the poll that is running
// takes its entries by serial, so it delivers none of the new ones.
TEST_F(TimeManagerTest, EntryPostedAtACancelledEntrysAddressWaitsForTheNextPoll)
{
    Owner o;
    DelayedEvent* second = nullptr;
    bool reused = false;
    int posted = 0;
    o.action = [&](const NoteEvent& e) {
        if (e.value != 1)
            return;
        // Kept as an address to compare with, never dereferenced after the cancel.
        const void* freed = second;
        EXPECT_TRUE(timeManager.cancelEvent(second));
        // The cap of 64 ends the loop if the allocator never hands the address out again.
        while (!reused && posted < 64) {
            testsupport::recycleFreedMemory();
            // Values start at 100, so these notes don't match 1 and their delivery doesn't start
            // the loop again.
            reused = timeManager.postEvent(o.noteBinding(), NoteEvent(100 + posted, true), -10) == freed;
            ++posted;
        }
    };
    timeManager.postEvent(o.noteBinding(), NoteEvent(1, true), 5);
    second = timeManager.postEvent(o.noteBinding(), NoteEvent(2, true), 5);
    EXPECT_TRUE(frame(10));
    EXPECT_EQ(o.notes, std::vector<int>({1}));
    // Reuse depends on the allocator, so it is noted in the test report and not asserted.
    RecordProperty("addressReused", reused ? "yes" : "no");
    EXPECT_TRUE(frame(0));
    EXPECT_EQ(static_cast<int>(o.notes.size()), 1 + posted);
    EXPECT_EQ(timeManager.delayedCount(), 0);
}

} // namespace
