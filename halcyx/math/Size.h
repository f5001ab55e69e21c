#pragma once
// A size: width, height, signed 32-bit.
#include <cstdint>

namespace halcyx {

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
};

} // namespace halcyx
