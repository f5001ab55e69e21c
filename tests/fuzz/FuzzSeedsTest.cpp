// The seeds of the fuzz targets whose inputs are records the game writes:
// made here by the game's own writers, so that each seed is an input the
// reader takes whole; the few targets whose input is shaped by the target
// itself (the sequence steps, the in-game texts) get theirs in that shape.
// The files under fuzz/<target>/seeds/ must hold what this code makes; with
// KYV_WRITE_FUZZ_SEEDS set they are written anew.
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
#include "game/core/ActorAttributes.h"
#include "game/core/ActorStatus.h"
#include "game/core/AttributeChanges.h"
#include "game/core/Attributes.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/SentryAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Consumable.h"
#include "game/entity/collectable/Weapon.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Breakable.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/entity/unusable/Light.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/entity/vehicle/VehicleController.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "common/GameOptions.h"
#include "fuzz/property_block/PropertyBlockRecord.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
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

// The first half of a seed: a record cut short.
std::string cutShort(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

// An entity's record as a saved game holds it, and its deep property block.
std::string streamRecord(kyv::Entity& entity)
{
    return written([&](halcyx::BOStream& out) { EXPECT_TRUE(entity.writeStreamRecord(out, true)); });
}

std::string propertyBlock(kyv::Entity& entity, bool deep = true)
{
    return written([&](halcyx::BOStream& out) { EXPECT_TRUE(entity.writeProperties(out, deep)); });
}

// A target byte that picks the reader, then the record.
std::string picked(uint8_t pick, const std::string& bytes)
{
    return std::string(1, static_cast<char>(pick)) + bytes;
}

kyv::Entity& made(const kyv::Entity::ClassType& type)
{
    kyv::Entity* entity = type.create(true);
    EXPECT_NE(entity, nullptr);
    return *entity;
}

// The records of the world's entities, made in the current world: a
// character of race KYV, its brain, items, fixtures, lights and a vehicle.
void addEntitySeeds(std::vector<Seed>& all)
{
    kyv::Actor* actor = kyv::Actor::createInWorld();
    ASSERT_NE(actor, nullptr);
    actor->init();
    actor->onSpawn();
    kyv::ActorAttributes scratch;
    kyv::AttributeChanges character;
    EXPECT_TRUE(character.setRace(scratch, halcyx::WideString("KYV"), true));
    EXPECT_TRUE(character.setName(scratch, halcyx::WideString("Ann"), true));
    EXPECT_TRUE(actor->setCharacterChanges(character, true));
    const std::string actorRecord = streamRecord(*actor);
    all.push_back({"actor_record", "named_character", actorRecord});
    all.push_back({"actor_record", "named_character_cut_short", cutShort(actorRecord)});
    all.push_back({"actor_record", "actor_block", written([&](halcyx::BOStream& out) { actor->writeExtra(out); })});

    // The character's attribute blocks and status in each of their forms (the first byte picks the reader).
    const kyv::Attributes& base = actor->attributeBlocks().base;
    all.push_back(
        {"attributes", "attribs_block", picked(0, written([&](halcyx::BOStream& out) { base.writeBinary(out); }))});
    all.push_back({"attributes", "raw_form",
                   picked(1, written([&](halcyx::BOStream& out) { kyv::writeAttributes(out, base); }))});
    all.push_back({"attributes", "status", picked(2, written([&](halcyx::BOStream& out) {
                                                      kyv::writeActorStatus(out, *actor->getStatus());
                                                  }))});
    kyv::Attributes block = base;
    all.push_back({"attributes", "property_block", picked(3, written([&](halcyx::BOStream& out) {
                                                              EXPECT_TRUE(
                                                                  kyv::EntityStream().writeBlock(block, out, false));
                                                          }))});

    // A peer's character deltas: a new character for the first unit (of
    // player 1), experience for the second (of player 2).
    all.push_back({"peer_delta", "new_character",
                   picked(0, written([&](halcyx::BOStream& out) { EXPECT_TRUE(character.writeDelta(out)); }))});
    kyv::AttributeChanges experience(1500);
    all.push_back({"peer_delta", "experience",
                   picked(1, written([&](halcyx::BOStream& out) { EXPECT_TRUE(experience.writeDelta(out)); }))});

    // A brain that knows the character, and a plain brain.
    kyv::Controller* controller = kyv::Controller::createInWorld();
    ASSERT_NE(controller, nullptr);
    controller->addTarget(actor->handle(), 10, false);
    all.push_back({"ai_record", "controller", streamRecord(*controller)});
    all.push_back(
        {"ai_record", "controller_block", written([&](halcyx::BOStream& out) { controller->writeExtra(out); })});
    all.push_back({"ai_record", "base_ai", streamRecord(made(kyv::BaseAI::ClassTypeBaseAI))});

    // Items (the first byte picks the class and the reader).
    kyv::Entity& weapon = made(kyv::Weapon::ClassTypeWeapon);
    const std::string weaponRecord = streamRecord(weapon);
    all.push_back({"item_record", "weapon", picked(3, weaponRecord)});
    all.push_back({"item_record", "weapon_cut_short", picked(3, cutShort(weaponRecord))});
    all.push_back({"item_record", "weapon_block", picked(7, propertyBlock(weapon))});
    all.push_back({"item_record", "ammo", picked(1, streamRecord(made(kyv::Ammo::ClassTypeAmmo)))});
    all.push_back(
        {"item_record", "consumable", picked(0x10, streamRecord(made(kyv::Consumable::ClassTypeConsumable)))});

    // An inventory (empty, holding a clip and a weapon, plain and deep block) and a spawn point.
    kyv::Entity& inventory = made(kyv::Inventory::ClassTypeInventory);
    all.push_back({"inventory_record", "empty", picked(0, streamRecord(inventory))});
    kyv::EntityHandle holder;
    EXPECT_TRUE(inventory.addItem(made(kyv::Ammo::ClassTypeAmmo).handle(), holder, 1, true).isEmpty());
    EXPECT_TRUE(inventory.addItem(made(kyv::Weapon::ClassTypeWeapon).handle(), holder, 1, true).isEmpty());
    all.push_back({"inventory_record", "clip_and_weapon", picked(0, streamRecord(inventory))});
    all.push_back({"inventory_record", "inventory_block", picked(1, propertyBlock(inventory, false))});
    all.push_back({"inventory_record", "inventory_deep_block_in_game", picked(0x0A, propertyBlock(inventory))});
    all.push_back(
        {"inventory_record", "spawn_point", picked(0x80, streamRecord(made(kyv::SpawnPoint::ClassTypeSpawnPoint)))});

    // Fixtures: a door and a container, each as a record and a deep block.
    kyv::Entity& door = made(kyv::Door::ClassTypeDoor);
    all.push_back({"usable_records", "door", picked(0, streamRecord(door))});
    all.push_back({"usable_records", "door_block", picked(0x10, propertyBlock(door))});
    all.push_back({"usable_records", "container", picked(4, streamRecord(made(kyv::Container::ClassTypeContainer)))});

    // Lights, breakables and combat effects.
    kyv::Entity& light = made(kyv::Light::ClassTypeLight);
    all.push_back({"light_records", "light", picked(0, streamRecord(light))});
    all.push_back({"light_records", "light_block", picked(4, propertyBlock(light))});
    all.push_back({"light_records", "breakable", picked(1, streamRecord(made(kyv::Breakable::ClassTypeBreakable)))});
    kyv::Entity& effect = made(kyv::CombatFX::ClassTypeCombatFX);
    all.push_back({"light_records", "combat_effect", picked(3, streamRecord(effect))});
    all.push_back({"light_records", "combat_effect_block",
                   picked(0x13, written([&](halcyx::BOStream& out) { effect.writeExtra(out); }))});

    // A vehicle (record, its "<vehicle>" block, cut short), its controls and a sentry brain.
    kyv::Entity& vehicle = made(kyv::Vehicle::ClassTypeVehicle);
    const std::string vehicleRecord = streamRecord(vehicle);
    all.push_back({"vehicle_records", "vehicle", picked(0, vehicleRecord)});
    all.push_back({"vehicle_records", "vehicle_cut_short", picked(0, cutShort(vehicleRecord))});
    all.push_back({"vehicle_records", "vehicle_block",
                   picked(0x10, written([&](halcyx::BOStream& out) { vehicle.writeExtra(out); }))});
    all.push_back({"vehicle_records", "controls",
                   picked(1, streamRecord(made(kyv::VehicleController::ClassTypeVehicleController)))});
    all.push_back({"vehicle_records", "sentry", picked(2, streamRecord(made(kyv::SentryAI::ClassTypeSentryAI)))});
}

// The sequence target's input: steering bytes, then two frame lists of
// 16-bit entries, the fourth byte placing the split between them.
std::string sequenceInput(uint8_t steer, uint8_t steps, uint8_t timeStep, const std::vector<int16_t>& first,
                          const std::vector<int16_t>& second)
{
    const size_t entries = first.size() + second.size();
    int32_t split = 255;
    for (int32_t d = 0; d < 256 && entries > 0; ++d) {
        if (2 * entries * size_t(d) / 255 >= 2 * first.size()) {
            split = d;
            break;
        }
    }
    std::string out{char(steer), char(steps), char(timeStep), char(split)};
    for (const std::vector<int16_t>* list : {&first, &second})
        for (int16_t entry : *list) {
            out += char(entry & 0xFF);
            out += char((entry >> 8) & 0xFF);
        }
    return out;
}

// One operation of the in-game texts target: its byte, its argument and its
// texts (a length byte, then 16-bit characters).
std::string textOperation(uint8_t op, uint8_t argument, const std::vector<std::u16string>& texts = {})
{
    std::string out{char(op), char(argument)};
    for (const std::u16string& text : texts) {
        out += char(text.size());
        for (char16_t c : text) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
    }
    return out;
}

// Seeds of the targets whose inputs are no stored record: a property block of
// the target's own record kinds, a sprite's frame lists with its codes, and
// the names and words the world view shows.
void addShapedSeeds(std::vector<Seed>& all)
{
    fuzzing::FuzzRecord record;
    const std::string defaults =
        written([&](halcyx::BOStream& out) { EXPECT_TRUE(kyv::EntityStream().writeBlock(record, out, false)); });
    all.push_back({"property_block", "defaults", defaults});
    record.inner.number = 9;
    record.flag = true;
    record.number = 1.25f;
    record.count = 42;
    record.player = 3;
    record.qualified = kyv::QualifiedNumber(1, 4, 9);
    record.colour = halcyx::Vector3(0.5f, 0.25f, 1.0f);
    record.box = halcyx::Rect{1, 2, 30, 40};
    record.text = halcyx::WideString("a line of text");
    record.choice = halcyx::WideString("op1");
    record.range = {2, 5};
    record.extra = halcyx::String("extra");
    const std::string changed =
        written([&](halcyx::BOStream& out) { EXPECT_TRUE(kyv::EntityStream().writeBlock(record, out, false)); });
    all.push_back({"property_block", "every_kind_set", changed});
    all.push_back({"property_block", "every_kind_set_cut_short", cutShort(changed)});

    using E = kyv::Entity;
    all.push_back(
        {"sequence", "walk_loop", sequenceInput(0, 24, 10, {E::CodeDelay, 100, 0, 1, 2, 3, 4, 5, E::CodeLoop}, {})});
    all.push_back({"sequence", "attack_with_cues",
                   sequenceInput(0x1F, 40, 5,
                                 {E::CodeDelay, 80, 10, 11, E::CodeSoundA, 12, E::CodeAttackAt, 4, 0, 2, 13,
                                  E::CodeSequenceHook, 14, E::CodeAttack, 15, E::CodeSoundB, E::CodeJump, 2},
                                 {20, 21, E::CodePause, 200, 22, E::CodeSoundC, 23})});

    all.push_back({"ingame_texts", "chat_and_messages",
                   textOperation(0, 1, {u"Ann", u"hello <there> & all"}) + textOperation(1, 0, {u"Cover me!"}) +
                       textOperation(2, 2, {u"-12"}) + textOperation(5, 10) + textOperation(0, 2, {u"Bo", u"ok"}) +
                       textOperation(5, 25)});
    all.push_back({"ingame_texts", "readout_and_a_unit_gone",
                   textOperation(3, 40, {u"Rat", u"Raiders", u"Wounded"}) + textOperation(4, 3) + textOperation(4, 4) +
                       textOperation(5, 0x81) + textOperation(2, 0, {u"Missed"}) + textOperation(5, 0xFF) +
                       textOperation(1, 0, {u"still here?"}) + textOperation(5, 60)});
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
    all.push_back({"region", "empty_region",
                   written([&](halcyx::BOStream& out) { EXPECT_TRUE(map.regionAt(0, 0)->write(out)); })});

    // A route of four cells, half walked (the planner as a unit loaded it).
    kyv::PathPlanner route(halcyx::Integer3(4, 12, 4), nullptr, false);
    for (const halcyx::Integer3& cell : {halcyx::Integer3(16, 1, 16), halcyx::Integer3(20, 1, 16),
                                         halcyx::Integer3(24, 1, 20), halcyx::Integer3(24, 1, 28)})
        route.waypoints.push_back(cell);
    route.currentWaypoint = std::next(route.waypoints.begin(), 2);
    route.markedWaypoint = route.waypoints.begin();
    route.startCell = halcyx::Integer3(12, 1, 16);
    route.finalGoalCell = halcyx::Integer3(24, 1, 28);
    route.goalCell = route.finalGoalCell;
    route.stopDistance = 0.5f;
    route.finished = true;
    const std::string routeRecord = written([&](halcyx::BOStream& out) { route.writePath(out); });
    all.push_back({"path_record", "four_cells", routeRecord});
    all.push_back({"path_record", "four_cells_cut_short", cutShort(routeRecord)});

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
    addEntitySeeds(all);
    addShapedSeeds(all);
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
