#pragma once
// One item of an item list: the item's entity file and two numbers (its count
// and its non-lootable count).
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

struct ParamChoice {
    halcyx::WideString label;
    int32_t first = 0;
    int32_t second = 0;

    // True when the label or either number differs.
    bool differs(const ParamChoice& other) const;
};

} // namespace kyv
