#pragma once
// The tagged header at the start of every binary file: the tag text and a
// 0 byte, then the version as decimal digits and a 0 byte.
#include <cstdint>

#include "halcyx/string/String.h"

namespace halcyx {

class BIStream;
class BOStream;

struct TaggedHeader {
    String tag; // such as "<tile>"
    int32_t version = 0;
};

// Writes the tag's bytes, 0, the version's decimal digits, 0.
void writeTaggedHeader(const TaggedHeader& header, BOStream& out);
// Reads a header; an unterminated tag (500 bytes) gives an empty tag and version 0,
// an unterminated version (4 bytes) gives version 0.
void readTaggedHeader(TaggedHeader& header, BIStream& in);
// Reads a header and sets the version read; true only when the stream held, the
// tag is `tag` and the version lies in [oldest, newest] (a version this reader knows).
bool readKnownHeader(BIStream& in, const char* tag, int32_t oldest, int32_t newest, int32_t& version);

} // namespace halcyx
