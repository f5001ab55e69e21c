#pragma once
// The outcome of a skill roll: the margin by which it passed or failed and
// whether it succeeded and whether the success or failure was critical.
#include <cstdint>

namespace kyv {

class RollResult {
public:
    static constexpr uint8_t Success = 0x01;
    static constexpr uint8_t Critical = 0x02;

    // Margin 0, no flags.
    RollResult() = default;

    // True when the roll succeeded.
    bool succeeded() const { return (flags & Success) != 0; }
    // True when the success or failure was critical.
    bool critical() const { return (flags & Critical) != 0; }

    int32_t value = 0; // the margin: chance minus the first roll
    uint8_t flags = 0; // Success, Critical
};

} // namespace kyv
