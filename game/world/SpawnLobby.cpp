/*
 * Turns a peer's raw lobby bytes into a seat description, using a snapshot of the world's teams
 * and seats. The snapshot does not follow later changes, so it must be taken again when the
 * world's teams or seats change.
 */
#include "game/world/SpawnLobby.h"

#include <cstring>

#include "game/world/World.h"
#include "halcyx/file/ByteReader.h"

namespace kyv {

SpawnLobby SpawnLobby::forWorld(const World& world, int32_t playerId, uint32_t peer)
{
    SpawnLobby lobby;
    lobby.playerId = playerId;
    lobby.peer = peer;
    // Bit 0 stays clear because team 0 means no team; with teams 1 and 3 enabled the mask is 2 + 8
    // = 10.
    for (int32_t team = 1; team <= PlayerInfo::MaxTeam; ++team)
        if (world.teams[static_cast<size_t>(team)].enabled)
            lobby.enabledTeams = static_cast<uint16_t>(lobby.enabledTeams | (1u << team));
    lobby.seatCount = static_cast<int32_t>(world.players.size());
    return lobby;
}

bool SpawnLobby::acceptLobbyRecord(const uint8_t* data, size_t size, PlayerInfo& out) const
{
    if (data == nullptr)
        return false;
    halcyx::ByteReader in(data, size);
    const uint8_t* flags = in.bytes(9);
    const uint8_t* name = in.bytes(PlayerInfo::NameBytes);
    // The skipped fields still occupy bytes, so dropping a skip would shift the colour and team.
    in.skip(4); // the peer, the server's to set
    in.skip(4); // the player id, likewise
    const int32_t colour = static_cast<int32_t>(in.u32());
    const uint16_t team = in.u16();
    if (!in.ok())
        return false;

    PlayerInfo info;
    // The connection and observer bytes are set by the host alone.
    info.active = 0;
    info.ready = flags[1];
    info.squadReceived = flags[2];
    info.loaded = flags[3];
    info.observer = 0;
    info.inGame = flags[5];
    info.outOfSync = flags[6];
    info.networked = flags[7];
    const int32_t seat = flags[8];
    // With a seat count of 5, requests 1 to 4 are kept; 0 or 5 becomes 0, no seat.
    info.missionPlayer = seat >= 1 && seat < seatCount ? flags[8] : 0;
    std::memcpy(info.name, name, PlayerInfo::NameBytes);
    info.name[PlayerInfo::NameBytes - 1] = 0;
    info.peer = peer;
    info.playerId = playerId;
    info.colour = colour;
    info.team = team >= 1 && team <= PlayerInfo::MaxTeam && (enabledTeams & (1u << team)) != 0 ? team : 0;
    out = info;
    return true;
}

} // namespace kyv
