// The start of a network game as a joined player meets it, the server's
// messages coming over a loopback network into the client's per-frame poll:
// the in-game screen opens on the middle of the map under the players' list,
// the squads' arrival selects the local squad's first unit and the view
// glides onto it, "loaded" goes out only once that glide is over, and the
// list closes when every player has loaded. A peer without a screen says
// "loaded" at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/NetMessage.h"
#include "game/net/SquadsMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Vector3;

class LoadingViewReachedTest : public InGameFixture, public halcyx::Network::Handler {
protected:
    static constexpr int32_t kPlayerId = 1;
    // Where the local squad stands: far from the middle of the map, so that the view has a way to glide.
    static constexpr float kSquadX = 10.0f;
    static constexpr float kSquadZ = 12.0f;

    LoadingViewReachedTest()
    {
        hostNet->open(WideString());
        hostNet->host(WideString("Game"), 8, WideString(), this);
        client->setNetwork(clientNet.get(), WideString());
        client->join(WideString(), nullptr);
        pump();
        client->setAllLoaded(false);
        // A map of 400 x 400 map units (100 x 100 world units) the camera may look over whole.
        world().multiplayer = 1;
        world().map().setBounds(halcyx::Integer3(0, 0, 0), halcyx::Integer3(400, 256, 400));
        float* camera = world().map().lighting.cameraBounds;
        camera[0] = 0.0f;
        camera[1] = 0.0f;
        camera[2] = 100.0f;
        camera[3] = 100.0f;
        // The mission's unit of the first seat, which the spawn gives to the player who takes it.
        TestUnit* unit = addUnit(Local, false);
        unit->position = Vector3(kSquadX, 0.25f, kSquadZ);
        squadUnit = unit->handle();
        WGameMain::registerWithClient();
    }
    ~LoadingViewReachedTest() override
    {
        Client::setGameScreenFactory({});
        closeMain();
        client.reset();
        hostNet->leave();
    }

    void receive(const void* data, size_t length, halcyx::Network::Peer /*from*/) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (netMessageType(bytes, length) == kMessageLoaded)
            ++loadedSent;
    }
    // Delivers what the client sent to the host.
    void pump()
    {
        while (hostNet->poll()) {}
    }
    // The server's message to the client; it arrives at the client's next poll.
    void send(const std::vector<uint8_t>& message)
    {
        hostNet->send(message.data(), message.size(), hostNet->peers().front(), true);
    }
    // The lobby of one player, then the start: the client is in a started game.
    void startGame()
    {
        WelcomeMessage welcome;
        welcome.playerId = kPlayerId;
        welcome.version = Client::kProtocolVersion;
        send(welcome.toBytes());
        LobbyStateMessage lobby;
        lobby.missionPath = "missions/test/yard.mis";
        PlayerInfo anna;
        anna.playerId = kPlayerId;
        anna.setName("Anna");
        anna.active = 1;
        anna.missionPlayer = Local;
        lobby.players.push_back(anna);
        send(lobby.toBytes());
        send(StartMessage().toBytes());
    }
    // Every player's squad (none brings a member of his own: the mission's unit stands for the squad).
    void sendSquads()
    {
        SquadsMessage squads;
        squads.squads.resize(1);
        squads.squads[0].playerId = kPlayerId;
        send(squads.toBytes());
    }

    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> clientNet = halcyx::createLoopbackNetwork();
    EntityHandle squadUnit;
    int32_t loadedSent = 0;
};

TEST_F(LoadingViewReachedTest, LoadedGoesOnlyOnceTheViewHasGlidedOntoTheSquadAndAllLoadedClosesTheList)
{
    startGame();
    bed.frames(3);
    ASSERT_TRUE(client->started());

    struct Seen {
        bool listAtStart = false;
        Vector3 originAtStart;
        bool selected = false;
        bool gliding = false;
        Vector3 glideTarget;
        int32_t loadedWhileGliding = -1;
        int32_t loadedSettled = -1;
        Vector3 originSettled;
        bool listBeforeAllLoaded = false;
        bool listAfterAllLoaded = true;
        int32_t modeAfterAllLoaded = -1;
        int32_t loadedAtEnd = -1;
    } seen;
    bed.input()
        .idle(2)
        .then([&] {
            WGameMain* screen = WGameMain::current;
            ASSERT_NE(screen, nullptr);
            seen.listAtStart = screen->playerList() != nullptr && screen->mode() == WGameMain::ModePlayerList;
            seen.originAtStart = screen->view()->viewOrigin();
            sendSquads();
        })
        .idle(2)
        .then([&] {
            pump();
            WGameMain* screen = WGameMain::current;
            seen.selected =
                squadUnit.isValid() && squadUnit.get()->isSelected() && player(Local).currentActor == squadUnit;
            seen.gliding = screen->view()->isGliding();
            seen.glideTarget = screen->view()->glideTarget();
            seen.loadedWhileGliding = loadedSent;
            // The glide's length passes.
            bed.clock().advance(static_cast<uint32_t>(WMapWindow::kGlideMs) + 50);
        })
        .idle(3)
        .then([&] {
            pump();
            seen.loadedSettled = loadedSent;
            seen.originSettled = WGameMain::current->view()->viewOrigin();
            seen.listBeforeAllLoaded = WGameMain::current->playerList() != nullptr;
            send(makeTypeMessage(kMessageAllLoaded));
        })
        .idle(2)
        .then([&] {
            WGameMain* screen = WGameMain::current;
            seen.listAfterAllLoaded = screen->playerList() != nullptr;
            seen.modeAfterAllLoaded = screen->mode();
        })
        .idle(2)
        .then([&] {
            pump();
            seen.loadedAtEnd = loadedSent;
            WGameMain::current->close(halcyx::kExitCancel);
        });
    client->runGameScreen();

    EXPECT_TRUE(seen.listAtStart) << "the players' list shows while the game loads";
    EXPECT_FLOAT_EQ(seen.originAtStart.x, 50.0f) << "the view starts on the middle of the map";
    EXPECT_FLOAT_EQ(seen.originAtStart.z, 50.0f);
    EXPECT_TRUE(seen.selected) << "the squad's first unit is selected and current";
    EXPECT_TRUE(seen.gliding) << "the view glides onto the squad";
    EXPECT_FLOAT_EQ(seen.glideTarget.x, kSquadX);
    EXPECT_FLOAT_EQ(seen.glideTarget.z, kSquadZ);
    EXPECT_EQ(seen.loadedWhileGliding, 0) << "no \"loaded\" while the view is still moving";
    EXPECT_EQ(seen.loadedSettled, 1) << "\"loaded\" once the view rests";
    EXPECT_FLOAT_EQ(seen.originSettled.x, kSquadX);
    EXPECT_FLOAT_EQ(seen.originSettled.z, kSquadZ);
    EXPECT_TRUE(seen.listBeforeAllLoaded) << "the list stays until every player has loaded";
    EXPECT_FALSE(seen.listAfterAllLoaded) << "all loaded closes the list";
    EXPECT_EQ(seen.modeAfterAllLoaded, WGameMain::ModeNone);
    EXPECT_EQ(seen.loadedAtEnd, 1) << "\"loaded\" goes once a game";
}

TEST_F(LoadingViewReachedTest, APeerWithoutAScreenSaysLoadedAtOnce)
{
    startGame();
    bed.frames(3);
    ASSERT_TRUE(client->started());
    sendSquads();
    bed.frames(1);
    pump();
    EXPECT_TRUE(client->spawned());
    EXPECT_EQ(loadedSent, 1) << "no view to wait for";
    bed.frames(2);
    pump();
    EXPECT_EQ(loadedSent, 1);
}

} // namespace
} // namespace ingametest
