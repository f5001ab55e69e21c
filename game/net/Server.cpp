#include "game/net/Server.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

namespace {

const char* const kServerRecordTag = "<SSG>";

} // namespace

void Server::writeSaveRecord(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kServerRecordTag), SaveRecordVersion}, out);
    out.writeFloat(elapsed);
    out.writeFloat(tickLength);
    out.writeFloat(nextTickTime);
    out.writeInt(tick);
    out.writeInt(nextFrameTick);
}

int32_t Server::readSaveRecord(halcyx::BIStream& in)
{
    // A game saved by a peer that did not host has no server record: what
    // follows is the next section, so the reader steps back over the header
    // it took for one and leaves the clock as it is.
    const int32_t start = in.tell();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed())
        return 0;
    if (header.tag != halcyx::String(kServerRecordTag)) {
        in.seek(start);
        return 0;
    }
    const float storedElapsed = in.readFloat();
    const float storedTickLength = in.readFloat();
    const float storedNextTickTime = in.readFloat();
    const int32_t storedTick = in.readInt();
    const int32_t storedNextFrameTick = in.readInt();
    if (in.failed())
        return 0;
    elapsed = storedElapsed;
    tickLength = storedTickLength;
    nextTickTime = storedNextTickTime;
    tick = storedTick;
    nextFrameTick = storedNextFrameTick;
    return nextFrameTick;
}

} // namespace kyv
