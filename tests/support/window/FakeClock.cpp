/*
 * Drives the engine clock from one static counter shared by the instances, so a second one resets
 * the time and either destructor uninstalls the source.
 */
#include "tests/support/window/FakeClock.h"

#include "halcyx/time/Clock.h"

namespace windowtest {

uint32_t FakeClock::ticks_ = 0;

FakeClock::FakeClock()
{
    ticks_ = 5000;
    halcyx::setTickSource(&FakeClock::read);
}

FakeClock::~FakeClock()
{
    halcyx::setTickSource(nullptr);
}

void FakeClock::advance(uint32_t ms)
{
    ticks_ += ms;
}

uint64_t FakeClock::now() const
{
    return halcyx::currentTimeMs();
}

uint32_t FakeClock::read()
{
    return ticks_;
}

} // namespace windowtest
