/*
 * Turns orders for units into GameCommand records, and turns characters into byte payloads and
 * back. Each command method picks a code, fills in the handles, point or parameter word that code
 * uses, and hands the record to queueCommand, directly or through a small shared helper; orders
 * with a count that does not fit stop before that. The payload half writes a unit's character as a
 * stock path or an inline record, and opens a received payload by looking the path up in a list or
 * by replaying the record through a temporary actor. Writer and reader must keep to one layout:
 * kind, length, data.
 */
#include <cstring>

#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "halcyx/file/ByteReader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/string/String.h"

namespace kyv {

namespace {

// The payload's kinds and the bytes before its data (kind, u32 length).
constexpr uint8_t kInlineCharacter = 0;
// With this kind the data is only a path, so the receiving side must find the same path among its
// own stock files.
constexpr uint8_t kStockCharacter = 1;
// One kind byte plus four length bytes: 10 bytes of data make a payload of 15.
constexpr size_t kPayloadHeader = 5;

// The path with its folder and name kept and the extension "chr".
halcyx::WideString chrPath(const halcyx::WideString& path)
{
    halcyx::WideString folder;
    halcyx::WideString name;
    // The old extension is not asked for, because makePath puts "chr" in its place. Sender and
    // receiver both pass stock paths through here, so two paths that differ only in extension
    // compare equal.
    halcyx::splitPath(path, &folder, &name, nullptr);
    return halcyx::makePath(folder, name, halcyx::WideString("chr"));
}

// A peer's character record rebuilt through the checked replay of its change
// list: only the change-list form is taken (a whole entity record could carry
// any value), its item lists are read bounded by the bytes left, and what the
// world spawns is the record the checked actor writes; null when it fails.
halcyx::RefPtr<halcyx::File> rebuildCharacter(const halcyx::String& bytes)
{
    // The bytes are read twice: a first pass looks only at the header and the form byte, a second
    // one replays the whole record.
    auto source = halcyx::makeRef<halcyx::StringFile>(bytes);
    source->seek(0);
    {
        halcyx::BIStream in(source.get(), true);
        halcyx::TaggedHeader header;
        halcyx::readTaggedHeader(header, in);
        const uint8_t form = in.readByte();
        // Input that ends early is refused here too, before any actor has been created that would
        // need destroying.
        if (in.failed() || header.tag != halcyx::String(CharacterRecordTag) || form != CharacterChangeListForm)
            return nullptr;
    }
    // The first pass used up the header and form byte; readCharacter needs the record from its
    // beginning.
    source->seek(0);
    EntityHandle actor;
    {
        halcyx::BIStream in(source.get(), true);
        actor = readCharacter(in, 1);
    }
    if (!actor.isValid())
        return nullptr;
    auto rebuilt = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    bool written = false;
    {
        halcyx::BOStream out(rebuilt.get(), true);
        // The stream is asked after the write, since both the record writer and the stream beneath
        // it can report a failure.
        written = writeCharacter(out, actor) && !out.failed();
    }
    // The actor existed only to be written out again. It is destroyed before the result is tested,
    // so that the failing path does not leave it behind.
    actor->destroy();
    if (!written)
        return nullptr;
    // Writing moved the position past the record; the caller expects to read from the first byte.
    rebuilt->seek(0);
    return rebuilt;
}

} // namespace

// For orders that need nothing but a number: the handles and the point keep their defaults. A
// negative value travels as its unsigned bit pattern.
void Client::queueValue(EntityHandle unit, uint8_t code, int32_t value)
{
    GameCommand command;
    command.code = code;
    command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(value), 0);
    queueCommand(unit, command);
}

// Common path of transfer, take, steal and plant: the other party goes in handleA and the item in
// handleB. A count that does not fit is dropped without notice to the caller, and nothing is
// queued.
void Client::queueCount(EntityHandle unit, uint8_t code, EntityHandle target, EntityHandle item, int32_t count)
{
    // A count beyond 29 bits would arrive cut to a different count (2^29 as 0).
    if (!GameCommand::countFits(count))
        return;
    GameCommand command;
    command.code = code;
    command.handleA = target;
    command.handleB = item;
    command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(count), 0);
    queueCommand(unit, command);
}

void Client::commandSimple(EntityHandle unit, uint8_t code)
{
    GameCommand command;
    command.code = code;
    queueCommand(unit, command);
}

// The item goes in handleB and handleA keeps its default. What the parameter means (a count, a
// slot, seconds) depends on the code alone, and its range is not checked here, so a caller with a
// limit has to check first.
void Client::commandWithItem(EntityHandle unit, EntityHandle item, int32_t parameter, uint8_t code)
{
    GameCommand command;
    command.code = code;
    command.handleB = item;
    command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(parameter), 0);
    queueCommand(unit, command);
}

void Client::commandDrop(EntityHandle unit, EntityHandle item, int32_t count)
{
    // The check stands here because commandWithItem has none; a count that does not fit queues no
    // drop at all.
    if (GameCommand::countFits(count))
        commandWithItem(unit, item, count, GameCommand::Drop);
}

void Client::commandEquip(EntityHandle unit, EntityHandle item, int32_t slot)
{
    commandWithItem(unit, item, slot, GameCommand::Equip);
}

void Client::commandUnequip(EntityHandle unit, EntityHandle item)
{
    commandWithItem(unit, item, 0, GameCommand::Unequip);
}

void Client::commandItemAction(EntityHandle unit, EntityHandle item)
{
    commandWithItem(unit, item, 0, GameCommand::ItemAction);
}

void Client::commandMove(EntityHandle unit, const halcyx::Vector3& point, uint32_t modifiers)
{
    GameCommand command;
    command.code = GameCommand::Move;
    command.point = point;
    // Only bits 11, 3 and 6 matter, and they become flags 0, 1 and 2 in that order. Modifiers
    // 0x0840 have bits 11 and 6 set, so the command carries kFlag0 and kFlag2.
    const uint32_t word = modifiers & 0xFFFFu;
    if (word & (1u << 11))
        command.parameter |= GameCommand::kFlag0;
    if (word & (1u << 3))
        command.parameter |= GameCommand::kFlag1;
    if (word & (1u << 6))
        command.parameter |= GameCommand::kFlag2;
    queueCommand(unit, command);
}

void Client::commandAttack(EntityHandle unit, EntityHandle target, bool flag0, int32_t parameter, bool flag1)
{
    GameCommand command;
    command.code = GameCommand::Attack;
    command.handleA = target;
    // Number and flags share one word: parameter 3 with flag0 true and flag1 false gives the value
    // 3 together with kFlag0.
    command.parameter = GameCommand::parameterWord(
        static_cast<uint32_t>(parameter), (flag0 ? GameCommand::kFlag0 : 0u) | (flag1 ? GameCommand::kFlag1 : 0u));
    queueCommand(unit, command);
}

void Client::commandPickUp(EntityHandle unit, EntityHandle item, int32_t parameter, bool flag0)
{
    GameCommand command;
    command.code = GameCommand::PickUp;
    command.handleB = item;
    command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(parameter), flag0 ? GameCommand::kFlag0 : 0u);
    queueCommand(unit, command);
}

void Client::commandUse(EntityHandle unit, EntityHandle item, EntityHandle target, bool flag0)
{
    GameCommand command;
    command.code = GameCommand::Use;
    command.handleA = target;
    command.handleB = item;
    // Both handles are taken, the target in A and the item in B, and there is no number to send,
    // so the flag is the whole parameter.
    command.parameter = flag0 ? GameCommand::kFlag0 : 0u;
    queueCommand(unit, command);
}

void Client::commandCycleMode(EntityHandle unit, EntityHandle weapon, bool backwards)
{
    GameCommand command;
    command.code = GameCommand::CycleMode;
    command.handleB = weapon;
    // Only the direction is sent, not the resulting mode, which is left to whoever executes the
    // command.
    command.parameter = backwards ? GameCommand::kFlag0 : 0u;
    queueCommand(unit, command);
}

void Client::commandWeaponMode(EntityHandle unit, EntityHandle weapon, int32_t value)
{
    // The mask keeps the low byte, so the value sent lies in 0 to 255: 256 becomes 0 and -1
    // becomes 255.
    commandWithItem(unit, weapon, value & 0xFF, GameCommand::WeaponMode);
}

void Client::commandAttackPoint(EntityHandle unit, const halcyx::Vector3& point, bool flag0)
{
    GameCommand command;
    command.code = GameCommand::AttackPoint;
    // The target is a place, so it travels in the point and no handle is filled in.
    command.point = point;
    command.parameter = flag0 ? GameCommand::kFlag0 : 0u;
    queueCommand(unit, command);
}

void Client::commandSkill(EntityHandle unit, EntityHandle target, int32_t skill, bool flag0)
{
    GameCommand command;
    command.code = GameCommand::Skill;
    command.handleA = target;
    command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(skill), flag0 ? GameCommand::kFlag0 : 0u);
    queueCommand(unit, command);
}

void Client::commandInteract(EntityHandle unit, EntityHandle target, bool flag0)
{
    GameCommand command;
    command.code = GameCommand::Interact;
    command.handleA = target;
    command.parameter = flag0 ? GameCommand::kFlag0 : 0u;
    queueCommand(unit, command);
}

void Client::commandTransfer(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count)
{
    queueCount(unit, GameCommand::Transfer, target, item, count);
}

void Client::commandTake(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count)
{
    queueCount(unit, GameCommand::Take, target, item, count);
}

void Client::commandSteal(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count)
{
    queueCount(unit, GameCommand::Steal, target, item, count);
}

void Client::commandPlant(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count)
{
    queueCount(unit, GameCommand::Plant, target, item, count);
}

void Client::commandTakeAll(EntityHandle unit, EntityHandle container)
{
    std::vector<EntityHandle> items;
    // The list only decides whether the order is worth sending. The command names the container
    // and not the items, so the items listed here do not travel with it.
    container.get()->listItems(items);
    if (items.empty())
        return;
    GameCommand command;
    command.code = GameCommand::TakeAll;
    command.handleA = container;
    queueCommand(unit, command);
}

// The item comes before the unit in this parameter list, unlike in commandWithItem; the call below
// swaps them back.
void Client::commandSetTimer(EntityHandle item, EntityHandle unit, int32_t seconds)
{
    commandWithItem(unit, item, seconds, GameCommand::SetTimer);
}

// Takes the item first as well, so the two handles are easy to mix up at the call site.
void Client::commandSetFrequency(EntityHandle item, EntityHandle unit, int32_t frequency)
{
    commandWithItem(unit, item, frequency, GameCommand::SetFrequency);
}

void Client::commandOverwatch(EntityHandle unit)
{
    commandSimple(unit, GameCommand::Overwatch);
}

void Client::commandSentryMode(EntityHandle unit, int32_t value)
{
    queueValue(unit, GameCommand::SentryMode, value);
}

void Client::commandSentryAccuracy(EntityHandle unit, int32_t value)
{
    queueValue(unit, GameCommand::SentryAccuracy, value);
}

void Client::commandSentryLocation(EntityHandle unit, int32_t value)
{
    queueValue(unit, GameCommand::SentryLocation, value);
}

void Client::commandSelectHand(EntityHandle unit, int32_t value)
{
    queueValue(unit, GameCommand::SelectHand, value);
}

void Client::commandDisembark(EntityHandle unit, const halcyx::Vector3& point)
{
    GameCommand command;
    command.code = GameCommand::Disembark;
    command.point = point;
    queueCommand(unit, command);
}

// Fills the payload that openPayload reads back. On false the payload is left empty, since it is
// cleared first and sized only once the data is complete.
bool Client::makeCharacterPayload(EntityHandle unit, std::vector<uint8_t>& payload) const
{
    payload.clear();
    Entity* entity = unit.get();
    uint8_t kind = kInlineCharacter;
    halcyx::String data;
    if (entity->isStockCharacter()) {
        kind = kStockCharacter;
        // A stock character costs only its path; the receiver reads the record from its own file.
        data = halcyx::pathBytes(chrPath(entity->entPath()));
    } else {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            if (!writeCharacter(out, unit) || out.failed())
                return false;
        }
        data = file->text();
    }
    const uint32_t length = data.length();
    payload.resize(kPayloadHeader + length);
    payload[0] = kind;
    // Lowest byte first: a length of 300 (0x12C) is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        payload[1 + i] = static_cast<uint8_t>(length >> (8 * i));
    std::memcpy(payload.data() + kPayloadHeader, data.chars(), length);
    return true;
}

halcyx::RefPtr<halcyx::File> Client::openCharacterPayload(const uint8_t* payload, size_t size) const
{
    // The stock list and the custom character setting come from this client; openPayload itself
    // takes both as arguments and uses no client state.
    return openPayload(payload, size, recruitFiles_, gameOptions_.customChars);
}

// Gives null for a malformed payload, a path not in the list, an unknown kind, or an inline record
// when custom characters are off. Callers must expect null as an ordinary result.
halcyx::RefPtr<halcyx::File> Client::openPayload(const uint8_t* payload, size_t size,
                                                 const std::vector<halcyx::WideString>& stockFiles, bool customChars)
{
    halcyx::ByteReader in(payload, size);
    const uint8_t* kindByte = in.bytes(1);
    // Both reads are checked together below, and the kind byte is not dereferenced until that
    // check has passed. The length must match exactly, so a payload of 12 bytes has to state 7,
    // and trailing bytes are refused like missing ones.
    const uint32_t length = in.u32();
    // The stated length must be what the payload holds.
    if (!in.ok() || length != in.remaining())
        return nullptr;
    const uint8_t kind = *kindByte;
    const uint8_t* data = in.bytes(length);
    const halcyx::String bytes = halcyx::String::fromBytes(reinterpret_cast<const char*>(data), length);
    if (kind == kStockCharacter) {
        const halcyx::WideString path = halcyx::pathText(bytes);
        // The received path is opened only when it equals a listed file, so a peer can choose
        // among the stock characters but cannot name any other file.
        for (const halcyx::WideString& file : stockFiles) {
            if (chrPath(file) == path)
                return halcyx::fileManager.open(path, halcyx::openRead);
        }
        return nullptr;
    }
    // An inline record is a character of the sender's own making: taken only
    // when the session allows custom characters.
    if (kind != kInlineCharacter || !customChars)
        return nullptr;
    return rebuildCharacter(bytes);
}

} // namespace kyv
