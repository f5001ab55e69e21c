/*
 * Wraps the tagged header functions for records and stores lists as a 32-bit count followed by the
 * items. Both list readers pass through readCount(), which turns down a count that the rest of the
 * stream cannot hold before any room is reserved. They clear the output first and append as they
 * read, so a false result can leave a partial list behind.
 */
#include "game/core/RecordHeader.h"

#include <algorithm>

#include "halcyx/format/TaggedHeader.h"

namespace kyv {

void RecordHeader::write(const char* tag, int32_t version, halcyx::BOStream& out)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(tag);
    header.version = version;
    halcyx::writeTaggedHeader(header, out);
}

bool RecordHeader::read(const char* tag, halcyx::BIStream& in, int32_t newest, int32_t& version)
{
    return halcyx::readKnownHeader(in, tag, 1, newest, version);
}

namespace {

// Room reserved ahead of a list: a stream that cannot tell its length passes
// every count, so the list then grows as its items arrive.
constexpr uint32_t kListReserveLimit = 4096;

} // namespace

bool RecordHeader::readCount(halcyx::BIStream& in, uint32_t itemBytes, uint32_t& count)
{
    count = in.readUInt();
    if (in.failed()) {
        count = 0;
        return false;
    }
    // The product is formed in 64 bits: 0x40000000 items of 4 bytes make 0x100000000, which would
    // wrap to 0 in 32 bits and pass the test.
    if (!in.fits(static_cast<uint64_t>(count) * itemBytes)) {
        count = 0;
        return false;
    }
    return true;
}

bool RecordHeader::readStrings(halcyx::BIStream& in, std::vector<halcyx::WideString>& out)
{
    uint32_t count = 0;
    out.clear();
    // Every string takes at least its 4-byte length.
    if (!readCount(in, 4, count))
        return false;
    out.reserve(std::min(count, kListReserveLimit));
    // Testing the stream on each turn ends the loop at the first failed read, however large the
    // count. The item of that failed read is already appended, so callers must go by the result.
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        halcyx::WideString text;
        in.readWideString(text);
        out.push_back(text);
    }
    return !in.failed();
}

bool RecordHeader::readInts(halcyx::BIStream& in, std::vector<int32_t>& out)
{
    uint32_t count = 0;
    out.clear();
    if (!readCount(in, 4, count))
        return false;
    out.reserve(std::min(count, kListReserveLimit));
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        out.push_back(in.readInt());
    return !in.failed();
}

void RecordHeader::writeStrings(halcyx::BOStream& out, const std::vector<halcyx::WideString>& strings)
{
    out.writeUInt(static_cast<uint32_t>(strings.size()));
    for (const halcyx::WideString& text : strings)
        out.writeWideString(text);
}

void RecordHeader::writeInts(halcyx::BOStream& out, const std::vector<int32_t>& values)
{
    out.writeUInt(static_cast<uint32_t>(values.size()));
    for (int32_t value : values)
        out.writeInt(value);
}

} // namespace kyv
