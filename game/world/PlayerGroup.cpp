/*
 * Stores a group as one byte per squad member, so the saved form depends on squad order, not on
 * handles. Writing derives the bytes from the handles; reading fills only the flags and empties
 * the handles. Input is parsed into a local buffer first, so a failed read leaves the group as it
 * was.
 */
#include "game/world/PlayerGroup.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {
const char* const kGroupTag = "<Group Header>";
} // namespace

bool PlayerGroup::contains(EntityHandle unit) const
{
    return std::find(handles.begin(), handles.end(), unit) != handles.end();
}

void PlayerGroup::clear()
{
    handles.clear();
    flags.clear();
}

bool PlayerGroup::write(halcyx::BOStream& out, const std::vector<EntityHandle>& members) const
{
    RecordHeader::write(kGroupTag, RecordVersion, out);
    out.writeUInt(static_cast<uint32_t>(members.size()));
    for (EntityHandle member : members) {
        const bool in = member.isValid() && member.get()->isAlive() && contains(member);
        out.writeByte(in ? 1 : 0);
    }
    return !out.failed();
}

bool PlayerGroup::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kGroupTag, in, RecordVersion, version))
        return false;
    // The count is checked before it sizes the buffer, so a damaged record cannot force a huge
    // allocation.
    const uint32_t count = in.readUInt();
    // A squad never holds more units than the entity table has slots.
    if (in.failed() || count > EntityTable::MaxSlots || !in.fits(count))
        return false;
    std::vector<uint8_t> read(count);
    if (count > 0)
        in.read(read.data(), static_cast<int32_t>(count));
    // Version 2 has one extra byte after the flags, dropped to keep the stream aligned.
    if (version == 2)
        in.readByte();
    if (in.failed())
        return false;
    handles.clear();
    flags = std::move(read);
    return true;
}

} // namespace kyv
