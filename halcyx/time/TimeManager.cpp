#include "halcyx/time/TimeManager.h"

#include <algorithm>

#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/time/Clock.h"
#include "halcyx/time/Timer.h"
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

TimeManager timeManager;

TimeManager::~TimeManager() = default;

bool TimeManager::create()
{
    if (!eventManager.isCreated()) {
        // Part of the report format: this source name and line number, not __FILE__/__LINE__.
        reportErrorAt(fatalChannel, "halcyx/time/time_manager", 27, "eventManager not created");
        return false;
    }
    eventManager.addDevice(this);
    return true;
}

void TimeManager::destroy()
{
    eventManager.removeDevice(this);
}

bool TimeManager::poll()
{
    const uint64_t now = currentTimeMs();
    bool delivered = false;

    // Delayed events. An immediate event runs its handler right here, and that
    // handler may post or cancel entries: only the entries due when the poll
    // began are considered, each looked up again by its serial before it is
    // taken. An address would not do: an entry posted by a handler may be
    // placed where a cancelled one was.
    std::vector<uint64_t> due;
    for (const std::unique_ptr<DelayedEvent>& entry : delayed_)
        if (entry->dueTime < now)
            due.push_back(entry->serial);
    for (const uint64_t wanted : due) {
        auto it = std::find_if(delayed_.begin(), delayed_.end(),
                               [&](const std::unique_ptr<DelayedEvent>& e) { return e->serial == wanted; });
        if (it == delayed_.end())
            continue;
        std::unique_ptr<DelayedEvent> entry = std::move(*it);
        delayed_.erase(it);
        if (entry->binding.target())
            delivered = true;
        entry->binding.fire(*entry->event);
    }

    // Timers. Ticks are deferred events, so no handler runs inside this loop.
    const TimerTickEvent tick;
    for (std::size_t i = 0; i < timers_.size();) {
        Timer* timer = timers_[i];
        if (timer->period_ == 0 || !(timer->dueTime_ < now)) {
            ++i;
            continue;
        }
        timer->binding_.fire(tick);
        if (timer->repeat_) {
            timer->dueTime_ = currentTimeMs() + static_cast<uint64_t>(static_cast<int64_t>(timer->period_));
            ++i;
        } else {
            timer->clear();
            timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return delivered;
}

DelayedEvent* TimeManager::postEvent(const EventCallback& binding, const Event& event, int32_t delay)
{
    auto entry = std::make_unique<DelayedEvent>();
    entry->binding = binding;
    entry->event = event.clone();
    entry->dueTime = currentTimeMs() + static_cast<uint64_t>(static_cast<int64_t>(delay));
    entry->serial = ++lastSerial_;
    delayed_.push_back(std::move(entry));
    return delayed_.back().get();
}

bool TimeManager::cancelEvent(DelayedEvent* entry)
{
    auto it = std::find_if(delayed_.begin(), delayed_.end(),
                           [&](const std::unique_ptr<DelayedEvent>& e) { return e.get() == entry; });
    if (it == delayed_.end())
        return false;
    std::unique_ptr<DelayedEvent> doomed = std::move(*it);
    delayed_.erase(it);
    return true;
}

void TimeManager::addTimer(Timer* timer)
{
    // A restart reuses the timer's entry: the list never holds a timer twice.
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
        timers_.push_back(timer);
}

void TimeManager::removeTimer(Timer* timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

} // namespace halcyx
