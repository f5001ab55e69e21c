#pragma once
// What the game server tests share: a server hosting on a loopback network
// (or, for the suites over TCP/IP, a TCP/IP network on 127.0.0.1), scripted
// peers joined over their own networks of the same kind that keep every
// message they receive, a fixed seed clock, and a world whose players stand
// for the lobby's entries, each with units of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/net/CommandFrame.h"
#include "game/net/CommandsMessage.h"
#include "game/net/GameCommand.h"
#include "game/net/NetMessage.h"
#include "game/net/NetworkClient.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/Server.h"
#include "game/net/SessionSeed.h"
#include "game/net/SquadMessage.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "tests/game/entity/EntityFilesFixture.h"
#include "tests/halcyx/network/TcpTestKit.h"

namespace nettest {

using Message = std::vector<uint8_t>;

inline int64_t serverTestSeconds(int64_t /*playedSeconds*/)
{
    return 1234567;
}

// How long the TCP/IP sides wait for a join and for an answer on a link
// (milliseconds): a starved test process can leave its own links unanswered
// for longer than a game would wait, and no case here ends a link by its wait.
constexpr uint32_t tcpPatienceMs = 600000;

inline halcyx::RefPtr<halcyx::TcpNetwork> patientTcpNetwork()
{
    halcyx::RefPtr<halcyx::TcpNetwork> net = tcpkit::tcpNetwork();
    net->setJoinWaitMs(tcpPatienceMs);
    net->setTimeoutMs(tcpPatienceMs);
    return net;
}

// A joined side that keeps what it receives.
class ScriptedPeer : public kyv::NetworkClient {
public:
    // A side joined to the earliest loopback host.
    ScriptedPeer() : net_(halcyx::createLoopbackNetwork())
    {
        setNetwork(net_.get(), halcyx::WideString());
        join(halcyx::WideString(), nullptr);
        peer_ = static_cast<halcyx::LoopbackNetwork&>(*net_).ownPeer();
    }
    // A side joined to the TCP/IP session while the host is polled.
    ScriptedPeer(const halcyx::Network::Session& session, halcyx::Network& host) : net_(patientTcpNetwork())
    {
        setNetwork(net_.get(), halcyx::WideString("127.0.0.1"));
        EXPECT_EQ(tcpkit::whilePolling([&] { join(halcyx::WideString(), &session); }, {&host}), "");
    }
    void receive(const void* data, size_t length, halcyx::Network::Peer) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        received.emplace_back(bytes, bytes + length);
    }
    void sessionLost() override { ++lost; }
    // Sends the bytes as they are.
    void sendBytes(const Message& bytes) { send(bytes.data(), bytes.size(), true); }
    halcyx::Network::Peer peer() const { return peer_; }
    // True when nothing is on its way to or from this side (always over a loopback network).
    bool settled() const
    {
        const auto* tcp = dynamic_cast<const halcyx::TcpNetwork*>(net_.get());
        return !tcp || tcp->settled();
    }
    // The host's id of this side (a TCP/IP side learns it from the host's list).
    void setPeer(halcyx::Network::Peer peer) { peer_ = peer; }
    // Every message of the type, in arrival order.
    std::vector<Message> ofType(int32_t type) const
    {
        std::vector<Message> out;
        for (const Message& m : received)
            if (kyv::netMessageType(m.data(), m.size()) == type)
                out.push_back(m);
        return out;
    }
    size_t count(int32_t type) const { return ofType(type).size(); }

    std::vector<Message> received;
    int lost = 0;

private:
    halcyx::RefPtr<halcyx::Network> net_;
    halcyx::Network::Peer peer_ = halcyx::Network::noPeer;
};

// A 100 with the name, colour, team and ready flag.
inline Message playerInfo(const char* name, int32_t colour = 0, uint16_t team = 0, bool ready = true)
{
    kyv::PlayerInfoMessage message;
    message.info.setName(name);
    message.info.colour = colour;
    message.info.team = team;
    message.info.ready = ready ? 1 : 0;
    return message.toBytes();
}

// A client's 204 with one stock character.
inline Message squadOf(int32_t playerId)
{
    kyv::SquadMessage message;
    message.playerId = playerId;
    const std::string path = "chr/ann.chr";
    Message payload{1, static_cast<uint8_t>(path.size()), 0, 0, 0};
    payload.insert(payload.end(), path.begin(), path.end());
    message.payloads.push_back(payload);
    return message.toBytes();
}

// A 2 holding the commands.
inline Message commandsOf(const std::vector<kyv::GameCommand>& commands)
{
    kyv::CommandsMessage message;
    for (const kyv::GameCommand& command : commands)
        message.commands.push_back(command.toBytes());
    return message.toBytes();
}

inline kyv::GameCommand moveOf(uint16_t actor, int32_t value = 0)
{
    kyv::GameCommand command;
    command.code = kyv::GameCommand::Move;
    command.actorIndex = actor;
    command.parameter = kyv::GameCommand::parameterWord(static_cast<uint32_t>(value), 0);
    return command;
}

// The character record of a test actor with the changes given, holding an item of the path in its first hand.
inline halcyx::String characterRecord(const kyv::AttributeChanges& changes = kyv::AttributeChanges(),
                                      const char* handItem = nullptr)
{
    static const bool registered = [] {
        kyv::registerEntityClasses();
        return filetest::testClassesRegistered;
    }();
    (void)registered;
    kyv::EntityTable* previous = kyv::EntityTable::current();
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        kyv::EntityTable table;
        table.makeCurrent();
        auto* actor = static_cast<filetest::TestActor*>(filetest::TestActor::type.create(true));
        actor->changes = changes;
        if (handItem != nullptr) {
            auto* item = static_cast<filetest::TestItem*>(filetest::TestItem::type.create(true));
            item->setEntPath(halcyx::WideString(handItem));
            actor->slots[0] = item->handle();
        }
        halcyx::BOStream out(file.get(), true);
        kyv::writeCharacter(out, actor->handle());
        if (previous != nullptr)
            previous->makeCurrent();
    }
    return file->text();
}

class ServerFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        halcyx::setReportSink(quietReport);
        // The stock character the peers' squads name ("chr/ann.chr"), listed as the game lists it.
        files = halcyx::RefPtr<filetest::MemoryFiles>::adopt(new filetest::MemoryFiles);
        files->files["tables/mplayer.txt"] = halcyx::String("chr/ann\r\n");
        files->files["chr/ann.chr"] = characterRecord();
        files->files[kyv::MultiplayerItemTable::FileName] = halcyx::String(
            (std::string("MultiplayerItems = {") + filetest::allowedKnife + " " + filetest::allowedAmmo + "}\r\n").c_str());
        filetest::TestActor::pointValue = 0;
        halcyx::fileManager.addDevice(files.get());
        kyv::SessionSeed::setClock(serverTestSeconds);
        server = std::make_unique<kyv::Server>();
        if (tcp) {
            seam = std::make_unique<tcpkit::LocalSeam>();
            hostNet = patientTcpNetwork();
            hostNet->open(halcyx::WideString("127.0.0.1:0"));
        }
        server->addNetwork(hostNet.get());
        server->host(halcyx::WideString("Game"), 8, halcyx::WideString());
        if (tcp) {
            halcyx::RefPtr<halcyx::TcpNetwork> searcher = tcpkit::tcpNetwork();
            session = tcpkit::findSession(*searcher, static_cast<halcyx::TcpNetwork&>(*hostNet));
            ASSERT_TRUE(session);
        }
    }
    void TearDown() override
    {
        peers.clear();
        server.reset();
        if (tcp) {
            session.reset();
            hostNet = halcyx::createLoopbackNetwork();
            seam.reset();
        }
        kyv::World::current.reset();
        kyv::SessionSeed::setClock(nullptr);
        halcyx::fileManager.removeDevice(files.get());
        halcyx::setReportSink(nullptr);
    }

    // Joins a new peer and delivers the welcome.
    ScriptedPeer& joinPeer()
    {
        if (!tcp) {
            peers.push_back(std::make_unique<ScriptedPeer>());
            pump();
            return *peers.back();
        }
        peers.push_back(std::make_unique<ScriptedPeer>(*session, *hostNet));
        pump();
        // The newest entry of the server's list is this side's.
        if (!server->players().empty())
            peers.back()->setPeer(server->players().back().peer);
        return *peers.back();
    }
    // Joins n peers and describes each with the names given ("P1", "P2" ... when none).
    void joinDescribed(size_t n, std::vector<std::string> names = {})
    {
        for (size_t i = 0; i < n; ++i) {
            ScriptedPeer& p = joinPeer();
            const std::string name = i < names.size() ? names[i] : "P" + std::to_string(i + 1);
            p.sendBytes(playerInfo(name.c_str(), static_cast<int32_t>(i), static_cast<uint16_t>(i % 2 + 1)));
            pump();
        }
    }
    // Polls the server, then every peer.
    void pump()
    {
        server->poll();
        for (auto& p : peers)
            p->poll();
        if (!tcp)
            return;
        // Over TCP/IP what was sent may still be on its way: a datagram the
        // receiving socket had no room for (a flood of small messages fills
        // it) comes again only once its sender's wait for the acknowledgement
        // ends, which on a busy machine outlasts any few quiet polls. The
        // server and the peers are polled until no network has anything
        // unacknowledged, unsent or not yet handed out.
        while (!networksSettled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server->poll();
            for (auto& p : peers)
                p->poll();
        }
    }
    // True when nothing is on its way between the server and the peers.
    bool networksSettled() const
    {
        if (!static_cast<const halcyx::TcpNetwork&>(*hostNet).settled())
            return false;
        for (const auto& p : peers)
            if (!p->settled())
                return false;
        return true;
    }
    // The player id the server gave the peer.
    int32_t idOf(const ScriptedPeer& p) const { return server->findPlayer(p.peer())->playerId; }

    // A world whose players stand for the server's entries (index 0 the "no player"
    // entry), each with `units` units of its own; tick length 0.1 s.
    void makeWorld(int32_t units = 2)
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        world.tickLength = 0.1f;
        world.maxFrameStep = 1.0f;
        world.players.resize(1);
        for (const kyv::PlayerInfo& info : server->players()) {
            kyv::Player player;
            player.playerIndex = static_cast<int32_t>(world.players.size());
            player.info = info;
            for (int32_t u = 0; u < units; ++u) {
                kyv::Entity* unit = world.entities().addEntity(std::make_unique<kyv::Entity>());
                unit->setPlayerIndex(player.playerIndex);
                player.members.push_back(unit->handle());
            }
            world.players.push_back(player);
        }
    }
    // The table index of a unit of the world player with the id.
    uint16_t unitOf(int32_t playerId, size_t member = 0)
    {
        return kyv::World::current->findPlayerById(static_cast<uint32_t>(playerId))->members.at(member).index();
    }
    // Describes, starts, sends squads and loading reports: the clock runs after this.
    void startRunning(size_t n)
    {
        joinDescribed(n);
        runToPlay();
    }
    // Starts the game with every listed player, sends squads and loading reports.
    void runToPlay()
    {
        server->startGame(true);
        pump();
        makeWorld();
        for (auto& p : peers)
            p->sendBytes(squadOf(idOf(*p)));
        pump();
        for (auto& p : peers)
            p->sendBytes(kyv::makeTypeMessage(kyv::kMessageLoaded));
        pump();
    }
    // The frames a peer received, read back.
    static std::vector<kyv::CommandFrame> framesOf(const ScriptedPeer& p)
    {
        std::vector<kyv::CommandFrame> frames;
        for (const Message& m : p.ofType(kyv::kMessageFrame)) {
            kyv::CommandFrame frame;
            EXPECT_TRUE(frame.assign(m.data(), m.size()));
            frames.push_back(std::move(frame));
        }
        return frames;
    }

    // The content files the server reads (the stock list and characters).
    halcyx::RefPtr<filetest::MemoryFiles> files;
    // Set before SetUp by the suites over TCP/IP.
    bool tcp = false;
    std::unique_ptr<tcpkit::LocalSeam> seam;
    std::unique_ptr<halcyx::Network::Session> session;
    halcyx::RefPtr<halcyx::Network> hostNet = halcyx::createLoopbackNetwork();
    std::unique_ptr<kyv::Server> server;
    std::vector<std::unique_ptr<ScriptedPeer>> peers;

private:
    static void quietReport(const char*) {}
};

} // namespace nettest
