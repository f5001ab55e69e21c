#include "halcyx/app/FramePacer.h"

#include "halcyx/time/Clock.h"
#include "platform/Process.h"

namespace halcyx {

FramePacer::FramePacer(Sleep sleep) : sleep_(std::move(sleep))
{
    if (!sleep_)
        sleep_ = [](uint32_t ms) { platform::sleepMilliseconds(ms); };
}

void FramePacer::setRate(int32_t framesPerSecond)
{
    const int32_t rate = framesPerSecond > 0 ? framesPerSecond : kDefaultRate;
    if (rate != rate_)
        started_ = false;
    rate_ = rate;
}

uint64_t FramePacer::due(uint64_t n) const
{
    // Whole milliseconds from the count's start: 60 a second waits 16, 17
    // and 17 milliseconds in turn, 60 frames to the second exactly.
    return origin_ + n * 1000u / static_cast<uint64_t>(rate_);
}

uint32_t FramePacer::waitForNextFrame()
{
    const uint64_t now = currentTimeMs();
    // One frame's time, rounded up.
    const uint64_t interval = (1000u + static_cast<uint64_t>(rate_) - 1) / static_cast<uint64_t>(rate_);
    if (started_) {
        const uint64_t next = due(frame_ + 1);
        // On time: wait for the next frame of the count.
        if (now <= next && next - now <= interval) {
            ++frame_;
            const uint32_t wait = static_cast<uint32_t>(next - now);
            sleep_(wait);
            return wait;
        }
        // Late (a slow frame), or the clock went back (it restarted): the
        // count starts again at this frame's end. A late frame is followed
        // at once by the next one, and the ones after keep their spacing.
        if (now > next) {
            origin_ = now;
            frame_ = 0;
            return 0;
        }
    }
    started_ = true;
    origin_ = now;
    frame_ = 1;
    const uint32_t wait = static_cast<uint32_t>(due(1) - now);
    sleep_(wait);
    return wait;
}

} // namespace halcyx
