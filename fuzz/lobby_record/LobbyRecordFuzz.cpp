// Feeds arbitrary lobby records to the host: the first bytes choose the
// mission's seats and enabled teams, the next 55 are the participant's record
// and the rest the lobby's rules. Whatever the record says, the seat it gets
// carries the server's id and peer, a name that ends within its field, a team
// of 0 to 8 and no peer-set connection or observer byte, and the rules stay
// within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "fuzz/FuzzWorlds.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/PlayerInfo.h"
#include "game/world/SpawnLobby.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"

using namespace kyv;

namespace {

constexpr int32_t serverId = 4242;
constexpr uint32_t serverPeer = 77;

bool nameEnds(const PlayerInfo& info)
{
    return std::memchr(info.name, 0, PlayerInfo::NameBytes) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        halcyx::setReportSink([](const char*) {});
        registerEntityClasses();
        World::current = std::make_unique<World>();
        fuzzing::releaseWorldAtExit();
        return true;
    }();
    (void)ready;
    if (size < 4)
        return 0;
    World& world = *World::current;
    world.reset();
    // The mission: up to 15 seats, human or not, each of a team, and the enabled teams.
    const int32_t seats = data[0] % 16;
    for (int32_t i = 1; i <= seats; ++i) {
        Player seat;
        seat.info.team = static_cast<uint16_t>((data[1] + i) % 9);
        seat.setControlType((data[2] >> (i % 8)) & 1 ? Player::ControlHuman : Player::ControlNone);
        world.addPlayer(seat);
    }
    for (int32_t team = 1; team <= PlayerInfo::MaxTeam; ++team)
        world.teams[static_cast<size_t>(team)].enabled = (data[3] >> (team - 1)) & 1;
    world.header.gameType = data[3] & 3;
    data += 4;
    size -= 4;

    const SpawnLobby host = SpawnLobby::forWorld(world, serverId, serverPeer);
    PlayerInfo record;
    const bool accepted = host.acceptLobbyRecord(data, size, record);
    if (!accepted && size >= PlayerInfo::Size)
        __builtin_trap();
    if (!accepted)
        return 0;
    if (record.playerId != serverId || record.peer != serverPeer || !nameEnds(record) ||
        record.team > PlayerInfo::MaxTeam || record.active != 0 || record.observer != 0 ||
        record.missionPlayer >= world.players.size())
        __builtin_trap();
    data += PlayerInfo::Size;
    size -= PlayerInfo::Size;

    GameOptions lobby;
    lobby.setDefaults();
    lobby.fromBytes(data, size);
    world.setGameOptions(lobby, true);
    GameOptions again = world.options;
    again.clampToBounds();
    if (again.toBytes() != world.options.toBytes())
        __builtin_trap();

    world.buildSpawnCache();
    const World::SquadFiles noSquad;
    const bool passes[3][2] = {{true, true}, {false, true}, {false, false}};
    for (const auto& pass : passes)
        if (world.connectPlayer(record, noSquad, pass[0], pass[1]))
            break;
    for (const Player& player : world.players)
        if (player.info.active &&
            (player.info.playerId != serverId || !nameEnds(player.info) || player.info.team > PlayerInfo::MaxTeam))
            __builtin_trap();
    world.reset();
    return 0;
}
