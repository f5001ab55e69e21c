#pragma once
// A recording file framed around a body: its tagged header and the
// compressed body, so that the recording targets mutate the inflated body
// rather than the compressed bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzStreams.h"
#include "game/net/CompressedRecord.h"
#include "game/net/Recording.h"

namespace fuzzing {

inline std::string recordingFile(const uint8_t* data, size_t size)
{
    ByteOutput output;
    if (!kyv::writeCompressedRecord(output.stream(), kyv::Recording::kTag, kyv::Recording::kVersion, 0x10000,
                                    [&](halcyx::BOStream& body) {
                                        body.write(data, static_cast<int32_t>(size));
                                        return body.good();
                                    }))
        std::abort();
    return output.bytes();
}

} // namespace fuzzing
