/*
 * Maps a descriptor's whole file and hands the view to the RamFile base, whose reads then come
 * from memory; the view and the descriptor stay held together until close.
 */
#include "halcyx/file/Win32MmapFile.h"

#include "halcyx/memory/ErrorReport.h"
#include "platform/NativeFile.h"

namespace halcyx {

namespace {
const char* const kMmapSource = "halcyx/file/win32/win32_mmap_file";
}

Win32MmapFile::~Win32MmapFile()
{
    close();
}

bool Win32MmapFile::open(int descriptor, OpenMode mode)
{
    // A second open first lets go of the earlier view and descriptor.
    close();
    if (descriptor < 0) {
        reportErrorAt(warningChannel, kMmapSource, 25, "_getOsfhandle() failed");
        return false;
    }
    if (mode & openWrite) {
        reportErrorAt(warningChannel, kMmapSource, 32, "Memory mapped write currently unsupported");
        return false;
    }
    const int64_t size = platform::nativeFileLength(descriptor);
    // Too large is refused without a report, unlike the other failures here.
    if (size > maximumSize)
        return false;
    // An empty (or unmeasurable) file has nothing to map.
    if (size <= 0) {
        reportErrorAt(warningChannel, kMmapSource, 51, "Failed CreateFileMapping()");
        return false;
    }
    void* view = platform::mapNativeFile(descriptor, static_cast<size_t>(size));
    if (!view) {
        reportErrorAt(warningChannel, kMmapSource, 66, "Failed MapViewOfFile()");
        return false;
    }
    // Set only once the mapping exists, so after each refusal above the caller still owns the
    // descriptor and can open it another way.
    descriptor_ = descriptor;
    view_ = view;
    viewSize_ = size;
    return RamFile::open(view, static_cast<int32_t>(size));
}

void Win32MmapFile::close()
{
    platform::unmapNativeFile(view_, static_cast<size_t>(viewSize_));
    view_ = nullptr;
    viewSize_ = 0;
    platform::closeNativeFile(descriptor_);
    descriptor_ = -1;
    RamFile::close();
}

WideString Win32MmapFile::className() const
{
    return WideString("Win32MmapFile");
}

int32_t Win32MmapFile::write(const void*, int32_t)
{
    return -1;
}

} // namespace halcyx
