#pragma once
// One side of a mission, as far as the game's dialogs read it: its name and
// the trigger frequency its characters last set. The world subsystem fills
// in the rest of the record.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

struct Player {
    halcyx::WideString name;
    // Stored by the set-frequency command when it is carried out.
    int32_t lastFrequency = 0;
};

} // namespace kyv
