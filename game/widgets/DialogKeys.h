#pragma once
// The key codes (of the engine's key-name table) that the game's dialogs answer.
#include <cstdint>

namespace kyv::dialogkeys {

inline constexpr uint8_t kBack = 8;       // "back"
inline constexpr uint8_t kReturn = 10;    // "return"
inline constexpr uint8_t kEscape = 11;    // "escape"
inline constexpr uint8_t kKeyA = 65;      // the A key
inline constexpr uint8_t kPadEnter = 155; // "npenter"

} // namespace kyv::dialogkeys
