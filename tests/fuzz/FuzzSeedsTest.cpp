// The seeds of the fuzz targets whose inputs are records the game writes:
// made here by the game's own writers, so that each seed is an input the
// reader takes whole. The files under fuzz/<target>/seeds/ must hold what
// this code makes; with KYV_WRITE_FUZZ_SEEDS set they are written anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/net/ChatMessage.h"
#include "game/net/ChecksumsMessage.h"
#include "game/net/CommandFrame.h"
#include "game/net/CommandsMessage.h"
#include "game/net/CompressedRecord.h"
#include "game/net/GameCommand.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/NetMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/Recording.h"
#include "game/net/StartMessage.h"
#include "game/net/SessionLink.h"
#include "game/net/Server.h"
#include "game/net/SquadsMessage.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "common/GameOptions.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/MapManager.h"
#include "tests/support/TestPaths.h"

namespace {

using kyv::GameCommand;

struct Seed {
    std::string target;
    std::string name;
    std::string bytes;
};

// The bytes a writer puts through a binary output stream.
std::string written(const std::function<void(halcyx::BOStream&)>& write)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        write(out);
    }
    return std::string(file->text().chars(), file->text().length());
}

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

GameCommand command(uint8_t code, uint16_t actor, uint16_t a = 0, uint16_t b = 0, uint32_t parameter = 0,
                    halcyx::Vector3 point = halcyx::Vector3())
{
    GameCommand c;
    c.code = code;
    c.actorIndex = actor;
    c.handleA = kyv::EntityHandle(a, 0);
    c.handleB = kyv::EntityHandle(b, 0);
    c.parameter = parameter;
    c.point = point;
    return c;
}

std::string commandBytes(const std::vector<GameCommand>& commands)
{
    std::string bytes;
    for (const GameCommand& c : commands) {
        const GameCommand::Bytes b = c.toBytes();
        bytes.append(b.begin(), b.end());
    }
    return bytes;
}

// A frame message as the server sends it, holding the commands.
std::string frameMessage(const std::vector<GameCommand>& commands, int32_t frame)
{
    kyv::CommandFrame pending;
    for (const GameCommand& c : commands)
        pending.addCommand(c);
    std::string bytes;
    pending.send([&](const uint8_t* data, size_t length) { bytes.assign(data, data + length); }, frame, frame + 1, 7);
    return bytes;
}

// A run of message records: a control byte, a 16-bit length and the bytes.
std::string record(uint8_t control, const std::string& bytes)
{
    std::string out(1, static_cast<char>(control));
    out += static_cast<char>(bytes.size() & 0xFF);
    out += static_cast<char>((bytes.size() >> 8) & 0xFF);
    return out + bytes;
}

// The body of a recording (what follows its header once decompressed).
std::string recordingBody(const kyv::Recording& recording)
{
    const std::string file = written([&](halcyx::BOStream& out) { EXPECT_TRUE(recording.save(out)); });
    auto source = halcyx::makeRef<halcyx::StringFile>(halcyx::String::fromBytes(file.data(), uint32_t(file.size())));
    halcyx::BIStream in(source.get(), true);
    std::string body;
    EXPECT_TRUE(kyv::readCompressedRecord(in, kyv::Recording::kTag, kyv::Recording::kVersion, 0x10000,
                                          [&](halcyx::BIStream& b) {
                                              while (b.peek() >= 0)
                                                  body += static_cast<char>(b.readByte());
                                              return true;
                                          }));
    return body;
}

kyv::Recording recordingOf(const char* mission, int32_t frames)
{
    kyv::Recording recording;
    kyv::LobbyStateMessage lobby;
    lobby.missionPath = mission;
    lobby.players.resize(2);
    lobby.players[0].playerId = 1;
    lobby.players[0].setName("Host");
    lobby.players[1].playerId = 2;
    lobby.players[1].setName("Guest");
    const std::vector<uint8_t> lobbyBytes = lobby.toBytes();
    recording.setLobbyMessage(lobbyBytes.data(), lobbyBytes.size());
    kyv::StartMessage start;
    start.seed = 1234;
    const std::vector<uint8_t> startBytes = start.toBytes();
    recording.setStartMessage(startBytes.data(), startBytes.size());
    const std::vector<uint8_t> squads = kyv::SquadsMessage().toBytes();
    recording.setSquadsMessage(squads.data(), squads.size());
    for (int32_t f = 0; f < frames; ++f) {
        auto frame = std::make_unique<kyv::CommandFrame>();
        if (f == 2)
            frame->addCommand(command(GameCommand::Move, 1, 0, 0, 0, halcyx::Vector3(40.0f, 0.0f, 40.0f)));
        if (f == 4)
            frame->addCommand(command(GameCommand::Crouch, 1));
        frame->setChecksum(1000 + f, f);
        recording.addFrame(std::move(frame));
    }
    return recording;
}

std::vector<Seed> seeds()
{
    std::vector<Seed> all;
    // Game commands for the actors of the target's small world: handles name
    // its entities by table order (soldiers, their weapons and ammunition,
    // the crate, the caps in it and the weapon on the ground).
    const halcyx::Vector3 there(30.0f, 0.0f, 24.0f);
    all.push_back({"actor_command", "walk_and_stances",
                   commandBytes({command(GameCommand::Move, 0, 0, 0, 0, there), command(GameCommand::Crouch, 0),
                                 command(GameCommand::Prone, 0), command(GameCommand::Stand, 0),
                                 command(GameCommand::Rotate, 0, 0, 0, GameCommand::parameterWord(2, 0)),
                                 command(GameCommand::Stop, 0)})});
    all.push_back({"actor_command", "attack_and_reload",
                   commandBytes({command(GameCommand::Attack, 0, 4), command(GameCommand::AttackPoint, 1, 0, 0, 0, there),
                                 command(GameCommand::CycleMode, 0), command(GameCommand::SelectHand, 0, 0, 0, 1),
                                 command(GameCommand::ItemAction, 0, 0, 2, GameCommand::parameterWord(1, 0)),
                                 command(GameCommand::EndTurn, 0)})});
    all.push_back({"actor_command", "items_on_the_ground",
                   commandBytes({command(GameCommand::PickUp, 0, 9), command(GameCommand::Equip, 0, 0, 9),
                                 command(GameCommand::Unequip, 0, 0, 2), command(GameCommand::Drop, 0, 0, 2),
                                 command(GameCommand::Use, 0, 0, 2)})});
    all.push_back({"actor_command", "the_crate",
                   commandBytes({command(GameCommand::Interact, 0, 7), command(GameCommand::Take, 0, 7, 8,
                                                                                GameCommand::parameterWord(2, 0)),
                                 command(GameCommand::Transfer, 0, 7, 3, GameCommand::parameterWord(6, 0)),
                                 command(GameCommand::TakeAll, 0, 7), command(GameCommand::LootClosed, 0, 7),
                                 command(GameCommand::Steal, 1, 1, 3)})});

    // Frame messages and recorded frames.
    const std::vector<GameCommand> orders = {command(GameCommand::Move, 3, 0, 0, 0, there),
                                             command(GameCommand::Attack, 5, 3)};
    all.push_back({"command_frame", "message_two_commands", frameMessage(orders, 12)});
    kyv::CommandFrame recorded;
    for (const GameCommand& c : orders)
        recorded.addCommand(c);
    const std::vector<uint8_t> delta = {4, 0, 0, 0, 1, 2, 3, 4};
    recorded.addRecord(delta.data(), delta.size());
    recorded.setChecksum(77, 11);
    all.push_back({"command_frame", "recorded_with_record", written([&](halcyx::BOStream& out) { recorded.write(out); })});

    // Recordings: a short game's lobby, start, squads and frames.
    all.push_back({"recording", "five_frames", recordingBody(recordingOf("missions/test/walk.mis", 5))});
    all.push_back({"replay_body", "walk_mission", recordingBody(recordingOf("missions/test/walk.mis", 12))});
    all.push_back({"replay_body", "demo_mission", recordingBody(recordingOf("missions/demo/demo.mis", 6))});

    // Server messages to the client, after its prelude (first byte odd): a
    // frame, the checksums of a tick, a run of the gate, chat and a report.
    kyv::ChecksumsMessage sums;
    sums.frame = 1;
    sums.values = {11, 22, 33};
    kyv::ChatMessage chat;
    chat.type = kyv::kMessageChatAll;
    chat.sender = 2;
    chat.text = halcyx::WideString("hello");
    kyv::OutOfSyncMessage report;
    report.playerId = 2;
    all.push_back({"client_messages", "frames_and_checksums",
                   std::string(1, '\x01') + record(0x40, "") + record(0, frameMessage(orders, 0)) +
                       record(0, text(sums.toBytes())) + record(0x21, "") + record(0, frameMessage({}, 1)) +
                       record(0x22, "")});
    all.push_back({"client_messages", "chat_and_report",
                   std::string(1, '\x01') + record(0, text(chat.toBytes())) + record(0, text(report.toBytes()))});

    // Client messages to the server: two players describe themselves, the
    // game starts, the world is made, both load, commands and clock ticks.
    kyv::PlayerInfoMessage first;
    first.info.setName("First");
    kyv::PlayerInfoMessage second;
    second.info.setName("Second");
    kyv::CommandsMessage commands;
    for (const GameCommand& c : orders)
        commands.commands.push_back(c.toBytes());
    kyv::ChatMessage shout;
    shout.type = kyv::kMessageChatAll;
    shout.text = halcyx::WideString("ready");
    all.push_back({"server_messages", "lobby_to_play",
                   record(0x00, text(first.toBytes())) + record(0x01, text(second.toBytes())) + record(0x10, "") +
                       record(0x20, "") + record(0x00, text(kyv::makeTypeMessage(kyv::kMessageLoaded))) +
                       record(0x01, text(kyv::makeTypeMessage(kyv::kMessageLoaded))) +
                       record(0x00, text(commands.toBytes())) + record(0x33, "") + record(0x01, text(shout.toBytes())) +
                       record(0x01, text(report.toBytes())) + record(0x33, "")});

    // Tagged headers with numbers, strings and a compressed block after them.
    all.push_back({"tagged_header", "world_header", written([](halcyx::BOStream& out) {
                       halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<world>"), 70}, out);
                       out.writeUInt(12);
                       out.writeInt(-5);
                       out.writeFloat(2.5f);
                       out.writeWideString(halcyx::WideString("name"));
                       out.writeString(halcyx::String("path/file.txt"));
                   })});

    // A small map: one empty region, no tiles, no groups.
    halcyx::MapManager map;
    map.buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
    all.push_back({"map_manager", "one_region", written([&](halcyx::BOStream& out) { map.write(out, nullptr, 0, 1, 1); })});

    // A ZAR image with opaque, half-clear and clear pixels, in the stream form
    // (first byte even) and the memory form (first byte odd).
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{8, 6});
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            picture->setPixel(halcyx::Point{x, y},
                              halcyx::Color32::rgb(uint8_t(x * 30), uint8_t(y * 40), 90,
                                                   uint8_t(x < 2 ? 0 : (x < 4 ? 128 : 255))));
    halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(picture.get(), 0);
    all.push_back({"zar", "stream_form", std::string("\x02\x05", 2) + written([&](halcyx::BOStream& out) {
                                             EXPECT_TRUE(zar->write(out));
                                         })});
    std::vector<uint8_t> memory(zar->memoryFormSize());
    size_t offset = 0;
    EXPECT_TRUE(zar->writeToMemory(memory, offset));
    all.push_back({"zar", "memory_form", std::string("\x03\x09", 2) + text(memory)});

    // A lobby record: three seats (the second human), teams 1 and 2 enabled,
    // then a participant's record and the lobby's rules.
    kyv::PlayerInfo participant;
    participant.setName("Joiner");
    participant.team = 2;
    participant.missionPlayer = 1;
    std::string lobbyRecord("\x03\x00\x04\x03", 4);
    uint8_t info[kyv::PlayerInfo::Size] = {};
    participant.toBytes(info);
    lobbyRecord.append(reinterpret_cast<const char*>(info), sizeof info);
    kyv::GameOptions rules;
    rules.setDefaults();
    const auto ruleBytes = rules.toBytes();
    lobbyRecord.append(ruleBytes.begin(), ruleBytes.end());
    all.push_back({"lobby_record", "joiner_of_team_2", lobbyRecord});

    // The save-game block of a fresh world, with the hosting server's record behind it.
    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    {
        kyv::Server server;
        kyv::SessionLink link(&server);
        all.push_back({"save_game_data", "fresh_world", written([&](halcyx::BOStream& out) {
                           EXPECT_TRUE(kyv::World::current->writeSaveGameData(out, &link));
                       })});
    }
    kyv::World::current.reset();
    return all;
}

TEST(FuzzSeeds, TheSeedFilesHoldWhatTheGamesWritersMake)
{
    const char* write = std::getenv("KYV_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.target + "/" + seed.name);
        const std::filesystem::path path = std::filesystem::path(KYV_SOURCE_DIR) / "fuzz" / seed.target / "seeds" / seed.name;
        if (write != nullptr) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << seed.bytes;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no seed file " << path;
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(held == seed.bytes) << path << " differs from what the writers make";
    }
}

} // namespace
