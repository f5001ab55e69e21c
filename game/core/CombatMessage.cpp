#include "game/core/CombatMessage.h"

#include <utility>

#include "game/core/Attributes.h"
#include "game/core/CombatText.h"
#include "game/core/GameData.h"
#include "game/core/MessageWorld.h"
#include "game/core/Traits.h"
#include "game/core/VectorFields.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Values reserved at once before they are read.
constexpr uint32_t ReserveLimit = 1024;

// Index first, then serial: the reverse of the handle's own order.
void writeHandle(halcyx::BOStream& out, EntityHandle handle)
{
    out.writeUShort(handle.index());
    out.writeUShort(handle.serial());
}

EntityHandle readHandle(halcyx::BIStream& in)
{
    const uint16_t index = in.readUShort();
    const uint16_t serial = in.readUShort();
    return EntityHandle(index, serial);
}

} // namespace

void CombatMessage::display(std::vector<WideString>& /*lines*/)
{
    // The combat lines come with the combat display; until then an attack
    // record shows nothing.
}

bool CombatMessage::writeBinary(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(Tag), Version}, out);
    writeHandle(out, attacker);
    writeHandle(out, target);
    writeHandle(out, weapon);
    writeHandle(out, auxiliary);
    writeVector(out, origin);
    writeVector(out, impact);
    out.writeInt(damage);
    out.writeUShort(effects.criticalHit);
    // extra goes before criticalMiss although it follows it in the record.
    out.writeUInt(effects.extra);
    out.writeByte(effects.criticalMiss);
    out.writeInt(location);
    out.writeInt(hits);
    out.writeUInt(static_cast<uint32_t>(values.size()));
    for (const int32_t value : values)
        out.writeInt(value);
    return true;
}

bool CombatMessage::readBinary(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(Tag))
        return false;

    // Everything is read into a copy first, so a damaged block changes nothing.
    CombatMessage read;
    read.attacker = readHandle(in);
    read.target = readHandle(in);
    read.weapon = readHandle(in);
    read.auxiliary = readHandle(in);
    read.origin = readVector(in);
    read.impact = readVector(in);
    read.damage = in.readInt();
    read.effects.criticalHit = in.readUShort();
    read.effects.extra = in.readUInt();
    read.effects.criticalMiss = in.readByte();
    read.location = in.readInt();
    read.hits = in.readInt();
    const uint32_t count = in.readUInt();
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * 4u))
        return false;
    // Grown as the values arrive, so a stream that cannot tell its length
    // still allocates no more than it supplies.
    read.values.reserve(count < ReserveLimit ? count : ReserveLimit);
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        read.values.push_back(in.readInt());
    if (in.failed())
        return false;

    attacker = read.attacker;
    target = read.target;
    weapon = read.weapon;
    auxiliary = read.auxiliary;
    origin = read.origin;
    impact = read.impact;
    damage = read.damage;
    effects = read.effects;
    location = read.location;
    hits = read.hits;
    values = std::move(read.values);
    return true;
}

WideString CombatMessage::locationText(EntityHandle entity, int32_t location)
{
    MessageWorld& world = MessageWorld::current();
    const Attributes* attributes = world.attributesOf(entity);
    const int32_t race = attributes ? attributes->traits.values[Traits::Race] : 0;
    const WideString type = gameData.getPhysicalType(race);
    if (location < 1)
        return WideString();
    WideString number;
    number.format("0%d", location);
    WideString key = WideString("CombatLocation") + type + number;
    lookupCombatText(world.combatTable(), key, -1.0f);
    applySexPronouns(entity, EntityHandle(), key);
    return key;
}

} // namespace kyv
