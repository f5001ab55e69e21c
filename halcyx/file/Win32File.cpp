/*
 * Forwards each file call to the platform layer on one owned descriptor, narrowing the 64-bit
 * positions and lengths it gets back to the file layer's 32-bit results.
 */
#include "halcyx/file/Win32File.h"

#include <cstdint>

#include "platform/NativeFile.h"

namespace halcyx {

namespace {

// Positions beyond the file layer's 32-bit range count as failures.
int32_t toPosition(int64_t position)
{
    // A length of 3000000000 exceeds 2147483647 and gives -1; a plain cast would give a wrong
    // negative number.
    return (position < 0 || position > INT32_MAX) ? -1 : static_cast<int32_t>(position);
}

} // namespace

Win32File::Win32File(int descriptor) : descriptor_(descriptor)
{
}

Win32File::~Win32File()
{
    platform::closeNativeFile(descriptor_);
}

WideString Win32File::className() const
{
    return WideString("Win32File");
}

int32_t Win32File::seek(int32_t position)
{
    return toPosition(platform::seekNativeFile(descriptor_, position, platform::SeekOrigin::start));
}

int32_t Win32File::seekRelative(int32_t offset)
{
    return toPosition(platform::seekNativeFile(descriptor_, offset, platform::SeekOrigin::current));
}

int32_t Win32File::seekFromEnd(int32_t offset)
{
    return toPosition(platform::seekNativeFile(descriptor_, offset, platform::SeekOrigin::end));
}

int32_t Win32File::read(void* buffer, int32_t n)
{
    return platform::readNativeFile(descriptor_, buffer, n);
}

int32_t Win32File::write(const void* buffer, int32_t n)
{
    return platform::writeNativeFile(descriptor_, buffer, n);
}

int32_t Win32File::length()
{
    return toPosition(platform::nativeFileLength(descriptor_));
}

int32_t Win32File::tell()
{
    // Moving by 0 from the current position reports it without changing it.
    return toPosition(platform::seekNativeFile(descriptor_, 0, platform::SeekOrigin::current));
}

int32_t Win32File::flush()
{
    return platform::syncNativeFile(descriptor_);
}

int32_t Win32File::truncate()
{
    const int32_t position = tell();
    // When the position is unknown the file keeps its length, since -1 must not reach the platform
    // call as a size.
    return position < 0 ? -1 : platform::setNativeFileLength(descriptor_, position);
}

int Win32File::directDescriptor()
{
    return descriptor_;
}

} // namespace halcyx
