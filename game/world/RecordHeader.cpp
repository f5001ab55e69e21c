/*
 * Adapts the library's tagged header to a plain tag and version; reading sets the version even
 * when it then answers false, so callers must test the result first.
 */
#include "game/world/RecordHeader.h"

#include "halcyx/format/TaggedHeader.h"

namespace kyv {

void RecordHeader::write(const char* tag, int32_t version, halcyx::BOStream& out)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(tag);
    header.version = version;
    halcyx::writeTaggedHeader(header, out);
}

bool RecordHeader::read(const char* tag, halcyx::BIStream& in, int32_t& version)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    version = header.version;
    return !in.failed() && header.tag == halcyx::String(tag);
}

} // namespace kyv
