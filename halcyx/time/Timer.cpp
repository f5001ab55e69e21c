/*
 * Arms and disarms a timer record that the time manager lists by address and reads on each poll.
 */
#include "halcyx/time/Timer.h"

#include "halcyx/time/Clock.h"
#include "halcyx/time/TimeManager.h"

namespace halcyx {

Timer::~Timer()
{
    timeManager.removeTimer(this);
}

void Timer::clear()
{
    repeat_ = false;
    period_ = 0;
    dueTime_ = 0;
}

void Timer::start(const EventCallback& binding, int32_t period, bool repeat)
{
    clear();
    binding_ = binding;
    period_ = period;
    repeat_ = repeat;
    dueTime_ = currentTimeMs() + static_cast<uint64_t>(static_cast<int64_t>(period));
    timeManager.addTimer(this);
}

void Timer::stop()
{
    // The entry stays listed; poll passes over a period of 0.
    clear();
}

} // namespace halcyx
