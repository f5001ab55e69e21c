#pragma once
// The tagged header in front of every player, squad and team record.
#include <cstdint>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

class RecordHeader {
public:
    // Writes the tag and the version.
    static void write(const char* tag, int32_t version, halcyx::BOStream& out);
    // Reads a header; false when the stream failed or the tag is not this one. Sets the version read.
    static bool read(const char* tag, halcyx::BIStream& in, int32_t& version);
};

} // namespace kyv
