// Feeds arbitrary server messages to the game client. The input is a run of
// records: one control byte (deliver, run the gate at a tick, switch the
// checksum mode), a 16-bit length and that many bytes. A short fixed prelude
// of welcome, lobby and start puts the client in a game, so that squads,
// frames and checksums reach their handlers. Nothing may crash or read out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

void quietReport(const char*)
{
}

void deliver(kyv::Client& client, const std::vector<uint8_t>& bytes)
{
    client.receive(bytes.data(), bytes.size(), halcyx::Network::noPeer);
}

// A world whose first player is the client's, with one unit of each player.
void makeWorld()
{
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.players.resize(1);
    for (int32_t id : {1, 2}) {
        kyv::Player player;
        player.playerIndex = static_cast<int32_t>(world.players.size());
        player.info.playerId = id;
        kyv::Entity* unit = world.entities().addEntity(std::make_unique<kyv::Entity>());
        unit->setPlayerIndex(player.playerIndex);
        player.members.push_back(unit->handle());
        world.players.push_back(player);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::setReportSink(quietReport);
    makeWorld();
    {
        kyv::Client client(nullptr);
        if (size > 0 && (data[0] & 1)) {
            kyv::WelcomeMessage welcome;
            welcome.playerId = 1;
            deliver(client, welcome.toBytes());
            kyv::LobbyStateMessage lobby;
            lobby.players.resize(2);
            lobby.players[0].playerId = 1;
            lobby.players[1].playerId = 2;
            deliver(client, lobby.toBytes());
            kyv::StartMessage start;
            deliver(client, start.toBytes());
            client.setAllLoaded(true);
        }
        size_t at = size > 0 ? 1 : 0;
        while (at + 3 <= size) {
            const uint8_t control = data[at];
            const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
            at += 3;
            const size_t take = length < size - at ? length : size - at;
            kyv::World& world = *kyv::World::current;
            switch (control >> 5) {
            case 1:
                world.tickCount = control & 31;
                client.runFrame(world);
                break;
            case 2:
                kyv::Client::setChecksumMode((control & 1) != 0);
                world.multiplayer = (control & 2) ? 1 : 0;
                break;
            default:
                client.receive(data + at, take, halcyx::Network::noPeer);
                break;
            }
            at += take;
        }
    }
    kyv::Client::setChecksumMode(false);
    kyv::World::current.reset();
    halcyx::setReportSink(nullptr);
    return 0;
}
