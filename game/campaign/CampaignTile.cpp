/*
 * Reads and writes one map cell as a tagged record: tag and version, three weight lists, a byte
 * telling whether a picture follows, then the picture. Both directions must keep the same order.
 * Errors gather in the stream, whose state decides the result.
 */
#include "game/campaign/CampaignTile.h"

#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

const char* const kTileTag = "<campaign_tile>";

// A u32 count of at most MaxWeights, then that many i32.
bool readWeights(halcyx::BIStream& in, std::vector<int32_t>& weights)
{
    if (!RecordHeader::readInts(in, weights))
        return false;
    if (weights.size() > CampaignTile::MaxWeights) {
        weights.clear();
        // Marks the stream itself as failed, so read() can ignore this function's result and still
        // return false at its end.
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    return true;
}

} // namespace

bool CampaignTile::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kTileTag, in, RecordVersion, version))
        return false;
    // Version 2 carries no visibility, so the field keeps the value it had before the read.
    if (version == 1)
        visibility = in.readInt();
    readWeights(in, forceWeights);
    readWeights(in, specialWeights);
    readWeights(in, landscapeWeights);
    image = nullptr;
    if (in.readByte() != 0 && !in.failed()) {
        halcyx::RefPtr<halcyx::ImageZAR> read = halcyx::ImageZAR::constructEmpty();
        if (read->read(in))
            image = read;
    }
    return !in.failed();
}

bool CampaignTile::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kTileTag, RecordVersion, out);
    RecordHeader::writeInts(out, forceWeights);
    RecordHeader::writeInts(out, specialWeights);
    RecordHeader::writeInts(out, landscapeWeights);
    out.writeByte(image ? 1 : 0);
    if (image)
        image->write(out);
    return !out.failed();
}

void CampaignTile::fitWeights(size_t forces, size_t specials, size_t landscapes)
{
    forceWeights.resize(forces, 0);
    specialWeights.resize(specials, 0);
    landscapeWeights.resize(landscapes, 0);
}

} // namespace kyv
