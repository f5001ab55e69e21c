#pragma once
// The hosting peer's side of the lock-step: the world advances it once per
// frame, before the gate is asked, and it sends the command frames.
#include <cstdint>

namespace kyv {

class TickServer {
public:
    virtual ~TickServer() = default;

    // Advances the server's frame clock by the frame's seconds; sends a command frame when one is due.
    virtual void tick(float frameSeconds, uint8_t stepFlag, int32_t worldTick) = 0;
};

} // namespace kyv
