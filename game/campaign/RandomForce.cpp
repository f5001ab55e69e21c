/*
 * Loads and saves one random force as a tagged record. Reader and writer walk the same fields in
 * the same order, so a field added to one must be added at the same place in the other, with a new
 * version number that the reader tests.
 */
#include "game/campaign/RandomForce.h"

#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

const char* const kForceTag = "<random_force>";

} // namespace

bool RandomForce::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kForceTag, in, RecordVersion, version))
        return false;
    in.readWideString(name);
    in.readWideString(alignment);
    minimumCount = in.readInt();
    maximumCount = in.readInt();
    enabled = in.readByte();
    RecordHeader::readStrings(in, critterFiles);
    RecordHeader::readInts(in, levels);
    RecordHeader::readInts(in, weights);
    // An oversized list marks the stream as failed, so the final test returns false; the fields
    // already hold what was read by then.
    if (critterFiles.size() > MaxMemberTypes || levels.size() > MaxMemberTypes || weights.size() > MaxMemberTypes)
        in.addState(halcyx::Stream::Fail);
    // Cleared first so that a version 1 record does not keep the mission file of an earlier read.
    missionFile = halcyx::WideString();
    if (version >= 2)
        in.readWideString(missionFile);
    return !in.failed();
}

bool RandomForce::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kForceTag, RecordVersion, out);
    out.writeWideString(name);
    out.writeWideString(alignment);
    out.writeInt(minimumCount);
    out.writeInt(maximumCount);
    out.writeByte(enabled);
    RecordHeader::writeStrings(out, critterFiles);
    RecordHeader::writeInts(out, levels);
    RecordHeader::writeInts(out, weights);
    out.writeWideString(missionFile);
    return !out.failed();
}

} // namespace kyv
