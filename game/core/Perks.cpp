#include "game/core/Perks.h"

namespace kyv {

bool Perks::isAvailable(int32_t, int32_t) const
{
    // The rules' requirement test (ranks, level, skills, statistics, races) plugs in here.
    return false;
}

} // namespace kyv
