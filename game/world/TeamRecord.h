#pragma once
// The least of a team that the world's set-up and match logic use: its
// name, whether it takes part in automatic team choice, and its win flag.
// The teams' own record replaces it.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

class TeamRecord {
public:
    // Empty name, enabled, no win.
    void reset()
    {
        name = halcyx::WideString();
        enabled = 1;
        wins = 0;
    }

    halcyx::WideString name;
    uint8_t enabled = 1;
    uint8_t wins = 0;
};

} // namespace kyv
