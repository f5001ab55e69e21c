// Feeds arbitrary server messages to the game client. The input is a run of
// records: one control byte (deliver, run the gate at a tick, switch the
// checksum mode), a 16-bit length and that many bytes. A short fixed prelude
// of welcome, lobby and start puts the client in a game, so that squads,
// frames and checksums reach their handlers. Nothing may crash or read out
// of bounds. Every lobby state the client takes also runs through the
// lobby's rules and summary, as a lobby screen would show it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/LobbyRules.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/NetMessage.h"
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

// A mission of two teams and three seats, the "Human" one among them.
const kyv::MissionHeader& fuzzHeader(int32_t gameType)
{
    static kyv::MissionHeader header;
    header.gameType = gameType;
    if (header.teamNames.empty()) {
        header.teamNames = {halcyx::WideString("Team 1"), halcyx::WideString("Raiders")};
        header.teamIndices = {1, 2};
        header.playerNames = {halcyx::WideString("Human"), halcyx::WideString("A"), halcyx::WideString("B")};
        header.playerIndices = {1, 2, 3};
        header.playerTeams = {1, 1, 2};
        header.playerSlots = {0, 0, 0};
    }
    return header;
}

// What a lobby screen does with the lobby state the client holds: the offers, the summary, and the
// server's check of each entry's request against the others.
void runLobbyRules(kyv::Client& client)
{
    const std::vector<kyv::PlayerInfo>& players = client.players();
    for (int32_t type = -1; type <= 5; type += 3) {
        const kyv::MissionHeader& header = fuzzHeader(type);
        const kyv::PlayerInfo& self = client.ownPlayer();
        kyv::lobby::availableSlots(header, players, self);
        kyv::lobby::slotEntry(header, players, self);
        kyv::lobby::teamEntry(header, self);
        kyv::lobby::teamListEntries(header, nullptr);
        kyv::lobby::availableColours(players, self);
        kyv::lobby::summaryText(header, client.gameOptions(), nullptr);
        for (const kyv::PlayerInfo& entry : players) {
            kyv::PlayerInfo wanted = entry;
            kyv::lobby::checkRequest(header, players, self, wanted);
            kyv::lobby::colourIndex(entry.colour);
        }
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
                if (take >= 4 && kyv::netMessageType(data + at, take) == kyv::kMessageLobbyState)
                    runLobbyRules(client);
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
