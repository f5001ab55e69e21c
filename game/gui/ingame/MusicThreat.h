#pragma once
// The battle-music count of the in-game window: for every living unit of a
// side not friendly to the local player whose brain is engaged with one of
// the local player's units, the weight of its race is added to its race's
// battle-music kind. The world's music picks its tracks from the nine sums.
#include <cstdint>

#include "halcyx/math/Vector3.h"

namespace kyv {

class Player;
class World;

class MusicThreat {
public:
    // Races with a weight: 0-45.
    static constexpr int32_t RaceCount = 46;

    // The battle-music kind (0-8) and weight of a race; false for a race outside the table.
    static bool weightOf(int32_t race, int32_t& kind, float& weight);
    // Sets the world's nine sums to 0, then adds the threat of the units around the point for the local player.
    static void count(World& world, Player* local, const halcyx::Vector3& around);
};

} // namespace kyv
