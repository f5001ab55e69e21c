#pragma once
// How the host takes a participant's lobby record into a seat. The record
// comes from a peer, so nothing in it is trusted that the host knows
// better: the player id and peer are the server's, the name ends within its
// field, the connection and observer bytes are the host's to set, a team is
// taken only when the mission enables it, and a requested seat only when it
// names one of the mission's seats.
#include <cstddef>
#include <cstdint>

#include "game/world/PlayerInfo.h"

namespace kyv {

class World;

class SpawnLobby {
public:
    // What the host knows of the world: the enabled teams 1 to 8 and the seats the mission has.
    static SpawnLobby forWorld(const World& world, int32_t playerId, uint32_t peer);

    // Reads a 55-byte lobby record into a seat description as the host takes it;
    // false (nothing changed) when fewer bytes are given.
    bool acceptLobbyRecord(const uint8_t* data, size_t size, PlayerInfo& out) const;

    int32_t playerId = 0;      // the id the server gave the participant
    uint32_t peer = 0;         // the server's peer of the participant
    uint16_t enabledTeams = 0; // bit t set: team t (1 to 8) takes part
    int32_t seatCount = 0;     // entries of the world's player vector (index 0 is no seat)
};

} // namespace kyv
