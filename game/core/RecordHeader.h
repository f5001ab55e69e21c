#pragma once
// The tagged header in front of every player, squad and team record, and the
// counted lists the mission's records share.
#include <cstdint>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

class RecordHeader {
public:
    // Writes the tag and the version.
    static void write(const char* tag, int32_t version, halcyx::BOStream& out);
    // Reads a header; false when the stream failed, the tag is not this one or the version
    // lies outside 1..newest (one this reader does not know). Sets the version read.
    static bool read(const char* tag, halcyx::BIStream& in, int32_t newest, int32_t& version);

    // Reads a u32 count of items of at least `itemBytes` each; false (the stream
    // failed) when the rest of the file cannot hold them.
    static bool readCount(halcyx::BIStream& in, uint32_t itemBytes, uint32_t& count);
    // A u32 count, then that many wide strings; false when the stream failed.
    static bool readStrings(halcyx::BIStream& in, std::vector<halcyx::WideString>& out);
    // A u32 count, then that many i32; false when the stream failed.
    static bool readInts(halcyx::BIStream& in, std::vector<int32_t>& out);
    // A u32 count, then the strings.
    static void writeStrings(halcyx::BOStream& out, const std::vector<halcyx::WideString>& strings);
    // A u32 count, then the values.
    static void writeInts(halcyx::BOStream& out, const std::vector<int32_t>& values);
};

} // namespace kyv
