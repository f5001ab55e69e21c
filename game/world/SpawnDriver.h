#pragma once
// Drives spawning for a whole session as the network client does: the
// session's rules, every participant accepted, the spawn points prepared,
// the participants seated in three passes and the squads finished. The
// first pass seats those who asked for a seat of their own, the second
// gives the others any seat, the third seats those who want a team chosen
// for them, so that they fill the teams the others left short.
#include <cstdint>
#include <vector>

#include "common/GameOptions.h"
#include "game/world/PlayerInfo.h"
#include "game/world/World.h"

namespace kyv {

// One participant: its lobby record and its squad records.
struct SpawnParticipant {
    PlayerInfo record;       // as the host accepted it
    World::SquadFiles squad; // one unit record per file
    int32_t seat = 0;        // the seat given; 0 while none
    int32_t pass = 0;        // the pass (1 to 3) that seated it; 0 while none
};

class SpawnDriver {
public:
    // Number of seating passes.
    static constexpr int32_t PassCount = 3;

    // Runs the whole sequence in the client's order over the world; answers the
    // number of participants no pass could seat.
    static int32_t run(World& world, const GameOptions& lobbyOptions, bool multiplayer,
                       std::vector<SpawnParticipant>& participants);
    // Runs only the three seating passes; answers the number left without a seat.
    static int32_t seatAll(World& world, std::vector<SpawnParticipant>& participants);
};

} // namespace kyv
