#pragma once
// What the game client tests share: a client joined over a loopback network
// to a scripted host that keeps every message the client sends, a world of
// its own, builders of the server's messages, and a screen that keeps the
// client's callbacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/net/ChatMessage.h"
#include "game/net/Client.h"
#include "game/net/CommandFrame.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/NetMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/LoopbackNetwork.h"

namespace clienttest {

using Message = std::vector<uint8_t>;

// The hosting end: keeps what the client sends.
class RecordingHost : public halcyx::Network::Handler {
public:
    void receive(const void* data, size_t length, halcyx::Network::Peer) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        received.emplace_back(bytes, bytes + length);
    }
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
};

// A screen inside the client's window that keeps the callbacks.
class RecordingScreen : public kyv::Client::ClientWindow {
public:
    explicit RecordingScreen(halcyx::WWindow* parent) : ClientWindow(parent, halcyx::Rect{0, 0, 10, 10}) {}
    void gameStarting() override { ++starts; }
    void chatMessage(int32_t sender, const halcyx::WideString& message, const halcyx::WideString& line,
                     uint8_t team) override
    {
        chats.push_back(Chat{sender, message, line, team});
    }
    void unitMessage(int32_t sender, kyv::EntityHandle unit, const halcyx::WideString& text) override
    {
        units.push_back(Chat{sender, text, halcyx::WideString(), 0});
        (void)unit;
    }
    void playerLeft(int32_t id) override { left.push_back(id); }

    struct Chat {
        int32_t sender;
        halcyx::WideString message;
        halcyx::WideString line;
        uint8_t team;
    };
    int starts = 0;
    std::vector<Chat> chats;
    std::vector<Chat> units;
    std::vector<int32_t> left;
};

// An entity that keeps the commands it is given.
class CommandedEntity : public kyv::Entity {
public:
    void doCommand(const kyv::GameCommand& command) override { commands.push_back(command); }
    std::vector<kyv::GameCommand> commands;
};

inline kyv::PlayerInfo playerRecord(int32_t id, const char* name, int32_t colour = 0)
{
    kyv::PlayerInfo info;
    info.playerId = id;
    info.setName(name);
    info.colour = colour;
    info.active = 1;
    return info;
}

inline Message welcome(int32_t id, int32_t version = 3)
{
    kyv::WelcomeMessage message;
    message.playerId = id;
    message.version = version;
    return message.toBytes();
}

inline Message lobby(const std::vector<kyv::PlayerInfo>& players, const char* mission = "missions/demo.mis",
                     int32_t violence = 0)
{
    kyv::LobbyStateMessage message;
    message.missionPath = mission;
    message.options.violenceLevel = violence;
    message.players = players;
    return message.toBytes();
}

inline Message start(int32_t seed)
{
    kyv::StartMessage message;
    message.seed = seed;
    return message.toBytes();
}

inline Message chat(int32_t type, int32_t sender, uint16_t target, const char16_t* text,
                    kyv::EntityHandle speaker = kyv::EntityHandle())
{
    kyv::ChatMessage message;
    message.type = type;
    message.sender = sender;
    message.target = target;
    message.speaker = speaker;
    message.text = halcyx::WideString(text);
    return message.toBytes();
}

// A frame message: its number, the next one, the random value and the commands.
inline Message frameMessage(int32_t number, int32_t next, int32_t random = 0,
                            const std::vector<kyv::GameCommand>& commands = {})
{
    kyv::CommandFrame frame;
    for (const kyv::GameCommand& command : commands)
        frame.addCommand(command);
    Message out;
    frame.send([&out](const uint8_t* data, size_t size) { out.assign(data, data + size); }, number, next, random);
    return out;
}

class ClientFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        halcyx::setReportSink(quietReport);
        kyv::options.violenceLocked = false;
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        hostNet->open(halcyx::WideString());
        hostNet->host(halcyx::WideString("Game"), 8, halcyx::WideString(), &host);
        client = std::make_unique<kyv::Client>(nullptr);
        client->setNetwork(clientNet.get(), halcyx::WideString());
        client->join(halcyx::WideString(), nullptr);
        pump();
        host.received.clear();
    }
    void TearDown() override
    {
        kyv::Client::setChecksumMode(false);
        client.reset();
        hostNet->leave();
        kyv::World::current.reset();
        kyv::options.violenceLocked = false;
        halcyx::setReportSink(nullptr);
    }

    // Hands the client one message from the server.
    void deliver(const Message& message)
    {
        client->receive(message.data(), message.size(), halcyx::Network::noPeer);
        pump();
    }
    // Delivers what the client sent to the host.
    void pump()
    {
        while (hostNet->poll()) {}
    }
    // The world's players: entry 0 "no player", then one per record.
    void seatPlayers(const std::vector<kyv::PlayerInfo>& records)
    {
        kyv::World& world = *kyv::World::current;
        world.players.resize(1);
        for (const kyv::PlayerInfo& info : records) {
            kyv::Player player;
            player.playerIndex = static_cast<int32_t>(world.players.size());
            player.info = info;
            world.players.push_back(player);
        }
    }
    // A unit of the world player at the index that keeps its commands.
    CommandedEntity* addUnit(int32_t playerIndex)
    {
        auto* unit = static_cast<CommandedEntity*>(
            kyv::World::current->entities().addEntity(std::make_unique<CommandedEntity>()));
        unit->setPlayerIndex(playerIndex);
        kyv::World::current->players.at(static_cast<size_t>(playerIndex)).members.push_back(unit->handle());
        return unit;
    }

    RecordingHost host;
    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> clientNet = halcyx::createLoopbackNetwork();
    std::unique_ptr<kyv::Client> client;

private:
    static void quietReport(const char*) {}
};

} // namespace clienttest
