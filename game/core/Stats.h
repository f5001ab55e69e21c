#pragma once
// The seven primary statistics of a character.
#include <cstdint>

namespace kyv {

class Stats {
public:
    // Indexes of the values.
    enum Index : int32_t { Strength, Perception, Endurance, Charisma, Intelligence, Agility, Luck, Count };

    // Every value 0.
    Stats() = default;

    // The value at an index (0-6).
    int32_t value(int32_t index) const { return values[index]; }

    int32_t values[Count] = {};
};

} // namespace kyv
