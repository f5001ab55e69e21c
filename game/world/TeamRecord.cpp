#include "game/world/TeamRecord.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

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
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(kTeamTag);
    header.version = RecordVersion;
    halcyx::writeTaggedHeader(header, out);
    out.writeWideString(name);
    out.writeByte(enabled);
    out.writeInt(value);
    return !out.failed();
}

bool TeamRecord::read(halcyx::BIStream& in)
{
    reset();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(kTeamTag))
        return false;
    in.readWideString(name);
    enabled = in.readByte();
    if (header.version >= 2)
        value = in.readInt();
    return !in.failed();
}

} // namespace kyv
