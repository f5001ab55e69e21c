#pragma once
// A record of a tagged header followed by one compressed block (a recording,
// an input recording): the header is checked, the block's body is written or
// read by the caller, and a read must use the block to its end.
#include <cstdint>
#include <functional>
#include <string>

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

// Writes the header and the body, compressed through a buffer of the size; on failure marks the stream failed.
bool writeCompressedRecord(halcyx::BOStream& out, const char* tag, int32_t version, int32_t bufferSize,
                           const std::function<bool(halcyx::BOStream& body)>& writeBody);
// Reads a record of this tag and version; false (the stream marked failed) when the header differs, the body
// refuses, or bytes follow the body or the block does not end whole.
bool readCompressedRecord(halcyx::BIStream& in, const char* tag, int32_t version, int32_t bufferSize,
                          const std::function<bool(halcyx::BIStream& body)>& readBody);
// The same for a record of this tag whose version lies from `oldest` to `newest`; the body's reader learns the
// version read. On failure `why`, when given, says what was wrong with the record (the body's own refusal when
// its reader set one).
bool readCompressedRecord(halcyx::BIStream& in, const char* tag, int32_t oldest, int32_t newest, int32_t bufferSize,
                          const std::function<bool(halcyx::BIStream& body, int32_t version)>& readBody,
                          std::string* why = nullptr);

} // namespace kyv
