#include "game/world/TeamRecord.h"

#include "game/world/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {
const char* const kTeamTag = "<Team>";
} // namespace

void TeamRecord::reset()
{
    *this = TeamRecord();
}

void TeamRecord::clearRound()
{
    roundCounter = 0;
    wins = 0;
}

bool TeamRecord::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kTeamTag, RecordVersion, out);
    out.writeWideString(name);
    out.writeByte(enabled);
    out.writeInt(value);
    return !out.failed();
}

bool TeamRecord::read(halcyx::BIStream& in)
{
    reset();
    int32_t version = 0;
    if (!RecordHeader::read(kTeamTag, in, version))
        return false;
    in.readWideString(name);
    enabled = in.readByte();
    if (version >= 2)
        value = in.readInt();
    return !in.failed();
}

} // namespace kyv
