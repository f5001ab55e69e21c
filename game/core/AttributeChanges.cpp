#include "game/core/AttributeChanges.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

bool AttributeChanges::writeDelta(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(Tag), Version}, out);
    out.writeUInt(static_cast<uint32_t>(bytes_.size()));
    if (!bytes_.empty())
        out.write(bytes_.data(), static_cast<int32_t>(bytes_.size()));
    return !out.failed();
}

bool AttributeChanges::readDelta(halcyx::BIStream& in)
{
    bytes_.clear();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(Tag))
        return false;
    const uint32_t length = in.readUInt();
    if (in.failed() || length > MaxBodyLength || !in.fits(length)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<uint8_t> body(length);
    if (length > 0)
        in.read(body.data(), static_cast<int32_t>(length));
    if (in.failed())
        return false;
    bytes_ = std::move(body);
    return true;
}

} // namespace kyv
