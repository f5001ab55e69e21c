#pragma once
// A choice of players in a trigger field: a mode (0 all players, 1 the given
// player, 2 its allies, 3 its enemies, 4 those neutral to it) and a player
// index. Stored as one 16-bit number: the mode in the low byte, the index in
// the high byte.
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

class PlayerSelection {
public:
    static constexpr uint8_t All = 0;
    static constexpr uint8_t One = 1;
    static constexpr uint8_t Allies = 2;
    static constexpr uint8_t Enemies = 3;
    static constexpr uint8_t Neutral = 4;

    // The given player 0.
    PlayerSelection() = default;
    // Sets the mode and the player index.
    PlayerSelection(uint8_t mode_, uint8_t player_) : mode(mode_), player(player_) {}

    // The stored 16-bit form.
    int16_t packed() const { return static_cast<int16_t>(mode | (player << 8)); }
    // The selection of a stored 16-bit form.
    static PlayerSelection fromPacked(int16_t value);
    // Appends the indexes of the current world's players the selection denotes, in table order
    // (never the player itself for allies, enemies and neutrals); none for an unknown mode.
    void collectPlayers(std::vector<int32_t>& out) const;
    // "All players", the player's name, "Allies of %s", "Enemies of %s" or "Neutral to %s".
    halcyx::WideString format() const;

    uint8_t mode = One;
    uint8_t player = 0;
};

} // namespace kyv
