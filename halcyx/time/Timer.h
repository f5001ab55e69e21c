#pragma once
// A timer record kept by value inside its owner; the time manager's poll sends
// a TimerTickEvent through its binding whenever it is due.
#include <cstdint>

#include "halcyx/event/EventCallback.h"

namespace halcyx {

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // Takes the timer off the time manager's list; the binding disconnects.
    ~Timer();

    // Starts (or restarts) the timer: due one period from now; listed once.
    void start(const EventCallback& binding, int32_t period, bool repeat);
    // Stops the timer: period, due time and repeat flag cleared.
    void stop();

    // True while the period is not 0.
    bool isRunning() const { return period_ != 0; }
    // True for a repeating timer.
    bool repeats() const { return repeat_; }
    // The period in milliseconds (0 when stopped).
    int32_t period() const { return period_; }
    // The clock time at which the timer is due next.
    uint64_t dueTime() const { return dueTime_; }

private:
    friend class TimeManager;
    // Clears repeat flag, period and due time.
    void clear();

    bool repeat_ = false;
    int32_t period_ = 0;
    uint64_t dueTime_ = 0;
    EventCallback binding_;
};

} // namespace halcyx
