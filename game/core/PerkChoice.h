#pragma once
// A character's perks as the perk pick list asks them: the ranks of its
// final block, and whether each perk of the table may be taken now, judged
// on the whole final block (statistics, skills, race and ranks).
#include <cstdint>

#include "game/core/Perks.h"

namespace kyv {

class Attributes;

class PerkChoice : public Perks {
public:
    // The perks of a final block; the block must outlive the choice.
    explicit PerkChoice(const Attributes& finalBlock);

    // Whether the character may take the perk of the table index at the level.
    bool isAvailable(int32_t index, int32_t level) const override;

private:
    const Attributes& finalBlock_;
};

} // namespace kyv
