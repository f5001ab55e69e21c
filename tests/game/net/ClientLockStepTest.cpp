// Two peers in lock-step through a real server: the host's client over the
// null network and a remote client over a loopback network, each with its own
// world made current while it runs. Both carry out the same commands at the
// same ticks and keep equal checksums; one extra draw from one peer's world
// generator makes the remote peer report itself out of sync, once, and both
// screens say so once.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/Recording.h"
#include "game/net/Server.h"
#include "game/net/SessionSeed.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "tests/game/net/NetTestBytes.h"

namespace {

using halcyx::WideString;

// A unit whose orders draw from the world's generator, as real orders do,
// and move it; it keeps the ticks its orders ran at. Set, extraDrawAt makes
// its first order at or after that tick draw once more.
class DrawingUnit : public kyv::Entity {
public:
    void doCommand(const kyv::GameCommand& command) override
    {
        kyv::World& world = *kyv::World::current;
        if (extraDrawAt >= 0 && world.tickCount >= extraDrawAt) {
            world.rng().range(0.0f, 1.0f);
            extraDrawAt = -1;
        }
        position.x += world.rng().range(0.0f, 1.0f) + static_cast<float>(command.parameterValue());
        ticks.push_back(world.tickCount);
        positions.push_back(position.x);
    }
    int32_t extraDrawAt = -1;
    std::vector<int32_t> ticks;
    std::vector<float> positions; // after each command
};

// A client that keeps the world's checksum after every tick it runs.
class TracingClient : public kyv::Client {
public:
    TracingClient() : Client(nullptr) {}
    void afterTick(const kyv::World& world) override
    {
        std::vector<uint32_t> values;
        kyv::World::current->computeChecksums(values);
        trace.emplace_back(world.tickCount, values);
    }
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> trace;
};

struct Peer {
    std::unique_ptr<TracingClient> client = std::make_unique<TracingClient>();
    std::unique_ptr<kyv::World> world;
    std::vector<DrawingUnit*> units;
};

int64_t lockStepSeconds(int64_t /*playedSeconds*/)
{
    return 99;
}

class ClientLockStepTest : public ::testing::Test {
public:
    void SetUp() override
    {
        halcyx::setReportSink(quietReport);
        kyv::SessionSeed::setClock(lockStepSeconds);
        kyv::Client::setChecksumMode(true);
        for (Peer* p : {&host, &remote})
            p->world = freshWorld();
        auto server = std::make_unique<kyv::Server>();
        server->addLocalNetwork();
        server->addNetwork(hostNet.get());
        server->host(WideString("Game"), 8, WideString());
        host.client->setServer(std::move(server));
        host.client->connectLocal();
        host.client->join(WideString(), nullptr);
        remote.client->setNetwork(remoteNet.get(), WideString());
        remote.client->join(WideString(), nullptr);
        pump();
    }
    void TearDown() override
    {
        kyv::Client::setChecksumMode(false);
        for (Peer* p : {&host, &remote}) {
            enter(*p);
            p->client.reset();
            leave(*p);
            p->world.reset();
        }
        kyv::SessionSeed::setClock(nullptr);
        halcyx::setReportSink(nullptr);
    }

    void enter(Peer& p)
    {
        std::swap(kyv::World::current, p.world);
        kyv::World::current->entities().makeCurrent();
    }
    void leave(Peer& p) { std::swap(kyv::World::current, p.world); }
    kyv::Server& server() { return *host.client->server(); }
    // Delivers what is waiting, a few rounds.
    void pump()
    {
        for (int round = 0; round < 4; ++round) {
            enter(host);
            server().poll();
            host.client->poll();
            leave(host);
            enter(remote);
            remote.client->poll();
            leave(remote);
        }
    }
    // Starts the game: squads spawned, one unit per player in each world, every peer loaded.
    void startGame()
    {
        server().startGame(true);
        pump();
        for (Peer* p : {&host, &remote})
            p->client->sendSquads();
        pump();
        for (Peer* p : {&host, &remote}) {
            enter(*p);
            ASSERT_TRUE(p->client->spawned());
            addUnits(*p);
            p->client->sendLoaded();
            leave(*p);
        }
        pump();
        ASSERT_TRUE(host.client->allLoaded());
        ASSERT_TRUE(remote.client->allLoaded());
    }
    // One unit for each player of the current world.
    static void addUnits(Peer& p)
    {
        for (kyv::Player& player : kyv::World::current->players) {
            if (player.info.playerId == 0)
                continue;
            auto* unit =
                static_cast<DrawingUnit*>(kyv::World::current->entities().addEntity(std::make_unique<DrawingUnit>()));
            unit->setPlayerIndex(player.playerIndex);
            player.members.push_back(unit->handle());
            p.units.push_back(unit);
        }
    }
    // A fresh world as the peers' were made.
    static std::unique_ptr<kyv::World> freshWorld()
    {
        auto world = std::make_unique<kyv::World>();
        world->reset();
        world->multiplayer = 1;
        world->setMapEnabled(true);
        world->maxFrameStep = 1.0f;
        return world;
    }
    // One rendered frame of each peer; every few frames each orders its own unit (and the other's).
    void frame(int64_t nowMs, int step)
    {
        for (Peer* p : {&host, &remote}) {
            enter(*p);
            kyv::Client& client = *p->client;
            if (p == &host)
                server().poll();
            client.poll();
            if (step % 3 == 0) {
                for (DrawingUnit* unit : p->units)
                    client.commandSentryMode(unit->handle(), step % 7);
            }
            kyv::World::current->updateFrame(nowMs, &client, p == &host ? &server() : nullptr);
            leave(*p);
        }
    }
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            frame(1000 + 50 * static_cast<int64_t>(i), i);
    }

    Peer host;
    Peer remote;
    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> remoteNet = halcyx::createLoopbackNetwork();

private:
    static void quietReport(const char*) {}
};

TEST_F(ClientLockStepTest, BothPeersRunTheSameOrdersAtTheSameTicksAndStayEqual)
{
    startGame();
    run(200);
    ASSERT_EQ(host.units.size(), 2u);
    ASSERT_EQ(remote.units.size(), 2u);
    EXPECT_GT(host.world->tickCount, 50);
    for (size_t i = 0; i < host.units.size(); ++i) {
        SCOPED_TRACE(i);
        // Each peer may order only its own unit: the server drops the other orders.
        // The peers may stop a tick or two apart when the run ends (frames arrive as the network delivers
        // them), so the commands both carried out are compared, and there must be many of them.
        const size_t common = std::min(remote.units[i]->ticks.size(), host.units[i]->ticks.size());
        EXPECT_GT(common, 10u);
        for (size_t k = 0; k < common; ++k) {
            EXPECT_EQ(remote.units[i]->ticks[k], host.units[i]->ticks[k]);
            EXPECT_EQ(remote.units[i]->positions[k], host.units[i]->positions[k]);
        }
    }
    EXPECT_FALSE(host.client->outOfSyncSent());
    EXPECT_FALSE(remote.client->outOfSyncSent());
    EXPECT_TRUE(remote.client->shownMessages().empty());
}

TEST_F(ClientLockStepTest, OneExtraDrawOnOnePeerIsReportedOnce)
{
    startGame();
    run(40);
    ASSERT_FALSE(remote.client->outOfSyncSent());
    remote.units[0]->extraDrawAt = remote.world->tickCount + 8;
    run(160);
    EXPECT_TRUE(remote.client->outOfSyncSent());
    pump();
    // Both screens show the remote peer's report once: its own as its own, the host's naming it.
    ASSERT_EQ(remote.client->shownMessages().size(), 1u);
    EXPECT_EQ(remote.client->shownMessages()[0].toUtf8(), "my_out_of_sync");
    ASSERT_EQ(host.client->shownMessages().size(), 1u);
    EXPECT_EQ(host.client->shownMessages()[0].toUtf8(), "out_of_sync");
}

TEST_F(ClientLockStepTest, TheHostsRecordingPlayedInAFreshClientMeetsTheSameChecksumsAtEveryTick)
{
    startGame();
    run(120);
    ASSERT_GT(host.client->trace.size(), 30u);
    nettest::MemoryStream file;
    ASSERT_TRUE(host.client->recording().save(file.out()));
    kyv::Recording loaded;
    nettest::MemoryStream saved(file.bytes());
    ASSERT_TRUE(loaded.load(saved.in()));

    Peer replay;
    replay.world = freshWorld();
    enter(replay);
    replay.client->playRecording(loaded);
    ASSERT_TRUE(replay.client->spawned());
    addUnits(replay);
    const int32_t lastTick = host.world->tickCount;
    for (int64_t now = 1000; kyv::World::current->tickCount < lastTick && now < 100000; now += 50)
        kyv::World::current->updateFrame(now, replay.client.get(), nullptr);
    const auto trace = replay.client->trace;
    replay.client.reset();
    leave(replay);

    const auto& expected = host.client->trace;
    ASSERT_GE(trace.size(), expected.size() - 1);
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        ASSERT_EQ(trace[i].first, expected[i].first);
        ASSERT_EQ(trace[i].second, expected[i].second) << "tick " << expected[i].first;
    }
}

} // namespace
