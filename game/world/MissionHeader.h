#pragma once
// The least of the mission header the world uses: the game type (0 plain,
// 1 and 3 scored, 2 attack and defence, 4 co-operative) and the speech file.
// The mission header's own record replaces it.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

struct MissionHeader {
    int32_t gameType = 0;
    halcyx::WideString speechFile;
};

} // namespace kyv
