/*
 * Passes each counted step down from advance through setProgress to setFraction, where this base
 * drops it.
 */
#include "halcyx/imageformat/Status.h"

namespace halcyx {

void Status::setTitle(const WideString&)
{
}

void Status::setProgress(int32_t done, int32_t total)
{
    // A zero total reports nothing, since it cannot be divided by.
    if (total != 0)
        setFraction(static_cast<float>(done) / static_cast<float>(total));
}

void Status::setFraction(float)
{
}

bool Status::isCancelled()
{
    return false;
}

void Status::begin(int32_t newTotal)
{
    // Resets the step, so setStep must come after begin.
    step = 1;
    current = 0;
    total = newTotal;
}

void Status::setStep(int32_t newStep)
{
    step = newStep;
}

void Status::advance(int32_t count)
{
    current += count * step;
    setProgress(current, total);
}

} // namespace halcyx
