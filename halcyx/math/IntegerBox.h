#pragma once
// A half-open box of integers: the minimum corner is inside, the maximum outside.
#include "halcyx/math/Integer3.h"

namespace halcyx {

struct IntegerBox {
    Integer3 minimum;
    Integer3 maximum;
};

} // namespace halcyx
