#pragma once
// The engine clock moved by hand: while one exists the clock reads 0 at
// construction and advances only when the test says so.
#include <cstdint>

namespace windowtest {

class FakeClock {
public:
    // Installs the hand-moved tick source; the clock restarts at 0.
    FakeClock();
    // Gives the clock its real source back.
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the clock on by some milliseconds.
    void advance(uint32_t ms);
    // The clock's reading (currentTimeMs).
    uint64_t now() const;

private:
    static uint32_t read();
    static uint32_t ticks_;
};

} // namespace windowtest
