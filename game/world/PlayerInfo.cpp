/*
 * Converts a seat between its fields and two different layouts: fixed lobby bytes that cover every
 * field, and a tagged record that holds only some of them in another order. Both readers fill a
 * local copy, check the team and assign it last, so a rejected input leaves the object untouched.
 * Names from either source pass through the same helper that forces a terminator.
 */
#include "game/world/PlayerInfo.h"

#include <cstring>

#include "game/core/RecordHeader.h"
#include "halcyx/file/ByteReader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

const char* const kInfoTag = "<PInfoH>";

void putU32(uint8_t* at, uint32_t value)
{
    // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies a name field and makes sure it ends within its bytes: a field that
// holds 32 characters and no terminator keeps the first 31.
void takeName(char* to, const uint8_t* from)
{
    std::memcpy(to, from, PlayerInfo::NameBytes);
    to[PlayerInfo::NameBytes - 1] = 0;
}

} // namespace

void PlayerInfo::setName(const char* text)
{
    // The cleared last byte is the terminator, since strncpy adds none when it cuts: a
    // 40-character text keeps 31. A null text leaves an empty name.
    std::memset(name, 0, sizeof name);
    if (text != nullptr)
        std::strncpy(name, text, NameBytes - 1);
}

void PlayerInfo::toBytes(uint8_t* out) const
{
    out[0] = active;
    out[1] = ready;
    out[2] = squadReceived;
    out[3] = loaded;
    out[4] = observer;
    out[5] = inGame;
    out[6] = outOfSync;
    out[7] = networked;
    out[8] = missionPlayer;
    std::memcpy(out + 9, name, NameBytes);
    // Offsets follow from the field sizes: 9 flag bytes and 32 name bytes give 41, then three
    // 4-byte values reach 53, and the team ends at 55.
    putU32(out + 41, peer);
    putU32(out + 45, static_cast<uint32_t>(playerId));
    putU32(out + 49, static_cast<uint32_t>(colour));
    out[53] = static_cast<uint8_t>(team);
    out[54] = static_cast<uint8_t>(team >> 8);
}

bool PlayerInfo::fromBytes(halcyx::ByteReader& in)
{
    const uint8_t* at = in.bytes(Size);
    if (at == nullptr)
        return false;
    // All 55 bytes are known to be present here, so the field reads below, which add up to exactly
    // 55, need no null checks.
    halcyx::ByteReader fields(at, Size);
    PlayerInfo info;
    info.active = *fields.bytes(1);
    info.ready = *fields.bytes(1);
    info.squadReceived = *fields.bytes(1);
    info.loaded = *fields.bytes(1);
    info.observer = *fields.bytes(1);
    info.inGame = *fields.bytes(1);
    info.outOfSync = *fields.bytes(1);
    info.networked = *fields.bytes(1);
    info.missionPlayer = *fields.bytes(1);
    takeName(info.name, fields.bytes(NameBytes));
    info.peer = fields.u32();
    info.playerId = static_cast<int32_t>(fields.u32());
    info.colour = static_cast<int32_t>(fields.u32());
    info.team = fields.u16();
    if (info.team > MaxTeam)
        return false;
    *this = info;
    return true;
}

bool PlayerInfo::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kInfoTag, RecordVersion, out);
    out.writeByte(active);
    out.writeByte(ready);
    out.writeByte(loaded);
    out.writeByte(missionPlayer);
    out.writeByte(networked);
    out.writeUInt(static_cast<uint32_t>(playerId));
    out.writeInt(colour);
    out.writeUShort(team);
    out.write(name, NameBytes);
    return !out.failed();
}

bool PlayerInfo::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kInfoTag, in, RecordVersion, version))
        return false;
    // Starts from the current values because the record lacks some fields, such as peer and
    // observer, which must survive a load.
    PlayerInfo info = *this;
    info.active = in.readByte();
    info.ready = in.readByte();
    info.loaded = in.readByte();
    info.missionPlayer = in.readByte();
    info.networked = in.readByte();
    info.playerId = static_cast<int32_t>(in.readUInt());
    info.colour = in.readInt();
    info.team = in.readUShort();
    uint8_t nameBytes[NameBytes] = {};
    in.read(nameBytes, NameBytes);
    if (in.failed() || info.team > MaxTeam)
        return false;
    takeName(info.name, nameBytes);
    info.active = 0;
    *this = info;
    return true;
}

} // namespace kyv
