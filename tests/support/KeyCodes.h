#pragma once
// The character codes of the keys the tests press.
#include <cstdint>

namespace testkeys {

inline constexpr uint8_t kKeyEscape = 11;

} // namespace testkeys
