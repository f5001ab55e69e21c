#pragma once
// A character's perk block: the rank held in each perk of the compiled-in
// perk table, by table index, addressed by index or by the perk's name; and
// whether the character may take a perk now.
#include <cstdint>

#include "game/core/PerkTable.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class Perks : public EntityStreamStruct {
public:
    // The number of ranks, one per record of the perk table.
    static constexpr int32_t Count = kPerkCount;

    // Every rank 0.
    Perks() = default;

    // The rank at a table index (0-110).
    int32_t value(int32_t index) const { return ranks[index]; }
    // The table index of a perk name (exact), -1 when no record has it.
    static int32_t indexOf(const halcyx::WideString& name);
    // The rank of a perk name, 0 when no record has it.
    int32_t valueByName(const halcyx::WideString& name) const;

    // Whether a character of the level can take the perk of the table index now.
    virtual bool isAvailable(int32_t index, int32_t level) const;

    // Group "Perks", one integer per rank named by its perk.
    void describeProperties(EntityStream& stream) override;

    int32_t ranks[Count] = {};
};

} // namespace kyv
