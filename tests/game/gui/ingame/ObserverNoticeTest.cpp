// The line that tells a network game's player that loading is done, as a
// joined player meets it, the server's messages coming over a loopback
// network into the client's per-frame poll while the in-game screen runs: a
// player whose seat takes his squad reads "Loading Done..."; only one whose
// seat has no spawn point, and who watches, reads "[Observer Mode]" too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/entity/placed/SpawnPoint.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/SquadsMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class ObserverNoticeTest : public InGameFixture, public halcyx::Network::Handler {
protected:
    ObserverNoticeTest()
    {
        hostNet->open(WideString());
        hostNet->host(WideString("Game"), 8, WideString(), this);
        client->setNetwork(clientNet.get(), WideString());
        client->join(WideString(), nullptr);
        pump();
        client->setAllLoaded(false);
        world().multiplayer = 1;
        world().map().setBounds(halcyx::Integer3(0, 0, 0), halcyx::Integer3(400, 256, 400));
        // The mission's two seats: the first has its spawn point and a unit of its own, the second neither.
        auto* point = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        point->type = WideString(World::SpawnSpecificPlayer);
        point->setPlayerIndex(Local);
        point->desiredTeam = 0;
        point->position = halcyx::Vector3(10.0f, 0.0f, 12.0f);
        addUnit(Local, false)->position = halcyx::Vector3(10.0f, 0.25f, 12.0f);
        WGameMain::registerWithClient();
    }
    ~ObserverNoticeTest() override
    {
        Client::setGameScreenFactory({});
        closeMain();
        client.reset();
        hostNet->leave();
    }

    void receive(const void*, size_t, halcyx::Network::Peer) override {}
    void pump()
    {
        while (hostNet->poll()) {}
    }
    void send(const std::vector<uint8_t>& message)
    {
        hostNet->send(message.data(), message.size(), hostNet->peers().front(), true);
    }

    // The loading lines the in-game log shows the player of the id once both players' squads are seated:
    // Anna (1) asks for the first seat, Bea (2) for the second.
    std::vector<std::string> loadingLines(int32_t ownId)
    {
        WelcomeMessage welcome;
        welcome.playerId = ownId;
        welcome.version = Client::kProtocolVersion;
        send(welcome.toBytes());
        LobbyStateMessage lobby;
        lobby.missionPath = "missions/test/yard.mis";
        const char* names[] = {"Anna", "Bea"};
        for (int32_t id = 1; id <= 2; ++id) {
            PlayerInfo record;
            record.playerId = id;
            record.setName(names[id - 1]);
            record.active = 1;
            record.missionPlayer = static_cast<uint8_t>(id);
            lobby.players.push_back(record);
        }
        send(lobby.toBytes());
        send(StartMessage().toBytes());
        bed.frames(3);
        EXPECT_TRUE(client->started());

        std::vector<std::string> lines;
        bed.input()
            .idle(2)
            .then([&] {
                SquadsMessage squads;
                squads.squads.resize(2);
                squads.squads[0].playerId = 1;
                squads.squads[1].playerId = 2;
                send(squads.toBytes());
            })
            .idle(4)
            .then([&] {
                EXPECT_TRUE(client->spawned());
                EXPECT_EQ(player(1).info.observer, 0) << "Anna's seat took her squad";
                EXPECT_EQ(player(2).info.observer, 1) << "Bea's seat has no spawn point";
                for (const WideString& line : WGameMain::current->messageLog())
                    if (line.toUtf8().find("Loading Done") != std::string::npos)
                        lines.push_back(line.toUtf8());
                WGameMain::current->close(halcyx::kExitCancel);
            });
        client->runGameScreen();
        return lines;
    }

    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> clientNet = halcyx::createLoopbackNetwork();
};

TEST_F(ObserverNoticeTest, APlayerWithASquadReadsLoadingDoneWithoutObserverMode)
{
    const std::vector<std::string> lines = loadingLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("Observer Mode"), std::string::npos) << lines[0];
}

TEST_F(ObserverNoticeTest, AnObserverReadsObserverMode)
{
    const std::vector<std::string> lines = loadingLines(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Observer Mode"), std::string::npos) << lines[0];
}

} // namespace
} // namespace ingametest
