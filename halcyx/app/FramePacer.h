#pragma once
// Spaces the main loop's frames where nothing else does (no present that
// waits for the screen's refresh): after each frame it waits until the next
// one is due, at a set number of frames a second. Due times follow the
// engine's clock; a frame that ran late starts the count again from its end,
// so the frames after it are spaced as before, never drawn in a burst.
#include <cstdint>
#include <functional>

namespace halcyx {

class FramePacer {
public:
    // Sleeps the calling thread for some milliseconds.
    using Sleep = std::function<void(uint32_t ms)>;
    // Frames a second where the display does not know its refresh rate.
    static constexpr int32_t kDefaultRate = 60;

    // Sleeps through the platform layer, or through the given function (tests
    // give one that moves a hand-moved clock on).
    explicit FramePacer(Sleep sleep = {});

    // The frames a second to keep to; 0 or less: kDefaultRate.
    void setRate(int32_t framesPerSecond);
    int32_t rate() const { return rate_; }
    // Waits until the next frame is due and answers the milliseconds waited
    // (never more than one frame's time, whatever the clock did).
    uint32_t waitForNextFrame();
    // Forgets the count: the next wait is a whole frame's time from then.
    void restart() { started_ = false; }

private:
    // When frame n of the count is due, in the clock's milliseconds.
    uint64_t due(uint64_t n) const;

    Sleep sleep_;
    int32_t rate_ = kDefaultRate;
    bool started_ = false;
    uint64_t origin_ = 0; // the clock when the count started
    uint64_t frame_ = 0;  // frames counted since
};

} // namespace halcyx
