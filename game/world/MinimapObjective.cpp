/*
 * Reads and writes one minimap marker as a tagged, versioned record, with the fields in the same
 * order both ways.
 */
#include "game/world/MinimapObjective.h"

#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {
const char* const kObjectiveTag = "<mnob>";
} // namespace

bool MinimapObjective::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kObjectiveTag, in, RecordVersion, version)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-utils", __LINE__, "invalid minimap objective");
        return false;
    }
    x = in.readInt();
    y = in.readInt();
    in.readWideString(key);
    size = in.readInt();
    kind = in.readInt();
    // Version 1 records hold no order, so it becomes 0; reading it anyway would eat the bytes that
    // follow the record.
    order = version >= 2 ? in.readInt() : 0;
    // A stream error shows only here, after the fields were already overwritten.
    return !in.failed();
}

bool MinimapObjective::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kObjectiveTag, RecordVersion, out);
    out.writeInt(x);
    out.writeInt(y);
    out.writeWideString(key);
    out.writeInt(size);
    out.writeInt(kind);
    out.writeInt(order);
    return !out.failed();
}

} // namespace kyv
