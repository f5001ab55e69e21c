#pragma once
// A deflated zip member of an archive held in memory (a RamFile): the
// compressed bytes are read straight from the archive's memory.
#include <cstdint>

#include "halcyx/file/UnzipFile.h"

namespace halcyx {

class UnzipFileRam : public UnzipFile {
public:
    UnzipFileRam() { memoryMode_ = true; }

    // Inflates the member at the archive's current position, uncompressed size `length`.
    bool open(File* archive, int32_t length);
};

} // namespace halcyx
