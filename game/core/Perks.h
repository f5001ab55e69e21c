#pragma once
// A character's perk block as far as the pick lists ask it: whether the
// character may take a perk of the table now. The character rules fill in
// the block (the rank held in each perk) and the real test; until then no
// perk is available.
#include <cstdint>

namespace kyv {

class Perks {
public:
    virtual ~Perks() = default;

    // Whether a character of the level can take the perk of the table index now.
    virtual bool isAvailable(int32_t index, int32_t level) const;
};

} // namespace kyv
