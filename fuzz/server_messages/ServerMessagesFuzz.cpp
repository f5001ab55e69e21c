// Feeds arbitrary messages to the game server. The input is a run of records:
// one byte naming the sender (two listed peers or one never listed) and the
// step (deliver, start the game, make the world, tick the clock), a 16-bit
// length and that many bytes. The session allows custom characters, so a
// squad (204) whose payloads pass the structure check reaches the squad
// rules: its characters are read into a table of their own and checked.
// Nothing may crash or read out of bounds, and a frame never holds more than
// 1000 commands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/entity/Entity.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/net/CommandFrame.h"
#include "game/net/NetworkClient.h"
#include "game/net/Server.h"
#include "game/net/SessionSeed.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/LoopbackNetwork.h"

namespace {

int64_t fuzzSeconds(int64_t /*playedSeconds*/)
{
    return 42;
}

void quietReport(const char*)
{
}

// The server broadcasts to its peers: their frames are checked as they arrive.
class FuzzPeer : public kyv::NetworkClient {
public:
    FuzzPeer() : net_(halcyx::createLoopbackNetwork())
    {
        setNetwork(net_.get(), halcyx::WideString());
        join(halcyx::WideString(), nullptr);
    }
    void receive(const void* data, size_t length, halcyx::Network::Peer) override
    {
        kyv::CommandFrame frame;
        if (length >= 4 && *static_cast<const uint8_t*>(data) == 1 &&
            frame.assign(static_cast<const uint8_t*>(data), length) && frame.count() > kyv::CommandFrame::kMaxCommands)
            std::abort();
    }
    halcyx::Network::Peer peer() const { return net_->ownPeer(); }

private:
    halcyx::RefPtr<halcyx::LoopbackNetwork> net_;
};

void makeWorld(const kyv::Server& server)
{
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.players.resize(1);
    for (const kyv::PlayerInfo& info : server.players()) {
        kyv::Player player;
        player.playerIndex = static_cast<int32_t>(world.players.size());
        player.info = info;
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
    kyv::SessionSeed::setClock(fuzzSeconds);
    static const bool registered = [] {
        kyv::registerEntityClasses();
        return true;
    }();
    (void)registered;
    {
        auto hostNet = halcyx::createLoopbackNetwork();
        kyv::Server server;
        server.addNetwork(hostNet.get());
        server.options.customChars = true;
        server.options.maxSquadMembers = 6;
        server.options.gamePoints = 1000;
        server.host(halcyx::WideString("Fuzz"), 8, halcyx::WideString());
        FuzzPeer first;
        FuzzPeer second;
        server.poll();
        const halcyx::Network::Peer senders[] = {first.peer(), second.peer(), second.peer() + 1};
        size_t at = 0;
        while (at + 3 <= size) {
            const uint8_t control = data[at];
            const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
            at += 3;
            const size_t take = length < size - at ? length : size - at;
            switch (control >> 4) {
            case 1:
                if (!server.isStarted())
                    server.startGame(true);
                break;
            case 2:
                if (!kyv::World::current)
                    makeWorld(server);
                break;
            case 3:
                server.tick(static_cast<float>(control & 15) * 0.05f, control & 1);
                break;
            default:
                server.receive(data + at, take, senders[(control & 15) % 3]);
                break;
            }
            at += take;
            first.poll();
            second.poll();
        }
        if (server.pendingFrame().count() > kyv::CommandFrame::kMaxCommands)
            std::abort();
    }
    kyv::World::current.reset();
    kyv::SessionSeed::setClock(nullptr);
    halcyx::setReportSink(nullptr);
    return 0;
}
