/*
 * Sets memory mode before the base open, which reads that flag.
 */
#include "halcyx/file/UnzipFileRam.h"

namespace halcyx {

bool UnzipFileRam::open(File* archive, int32_t length)
{
    memoryMode_ = true;
    return UnzipFile::open(archive, length, 0x10000);
}

} // namespace halcyx
