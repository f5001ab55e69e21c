#pragma once
// Native files: descriptors opened on the file system, their reads, writes
// and seeks, and read-only memory mappings.
#include <cstddef>
#include <cstdint>

namespace platform {

// How a descriptor is opened; every mode except read creates a missing file.
enum class NativeOpenMode {
    read,              // read only
    writeTruncate,     // write only, emptied
    readWriteTruncate, // read and write, emptied
    writeKeep,         // write only, the old bytes kept until overwritten or cut
    append,            // write only, every write at the end
};

// Where a seek counts from.
enum class SeekOrigin { start, current, end };

// Opens a regular file, never waiting for the other end of a FIFO; a folder,
// FIFO, socket or device gives -1 as a missing file does, except that a
// write-only mode also takes a character device. The descriptor, or -1.
int openNativeFile(const char* path, NativeOpenMode mode);
// Closes a descriptor.
void closeNativeFile(int fd);
// Reads up to n bytes; the count (0 at the end) or -1.
int32_t readNativeFile(int fd, void* buffer, int32_t n);
// Writes n bytes; the count or -1.
int32_t writeNativeFile(int fd, const void* buffer, int32_t n);
// Moves the position; the new position or -1.
int64_t seekNativeFile(int fd, int64_t offset, SeekOrigin origin);
// The file's length in bytes, or -1.
int64_t nativeFileLength(int fd);
// Commits the file's data to the disk; 0 or -1.
int syncNativeFile(int fd);
// Sets the file's length, cutting or extending it with zeros; 0 or -1.
int setNativeFileLength(int fd, int64_t length);
// Copies n bytes from one descriptor's position to the other's, both moving
// on, inside the kernel where it can (else through reads and writes). The
// count copied, short of n at the source's end or on a failure; -1 when a
// failure came before any byte.
int64_t copyNativeFileRange(int from, int to, int64_t n);

// Whole blocks of this size (and memory aligned to it) move between the disk and a
// descriptor whose cache is bypassed.
constexpr int32_t nativeBlockSize = 4096;
// Memory for whole-block transfers, `size` bytes on a block boundary, in large
// pages where the system has them: physically contiguous, a transfer reaches
// the disk in few pieces. Null on a failure.
void* allocateBlockMemory(size_t size);
// Releases memory of allocateBlockMemory.
void releaseBlockMemory(void* memory, size_t size);
// Asks that the descriptor's reads and writes bypass the system's file cache;
// false (the descriptor unchanged) when the file system cannot. Such reads and
// writes must then move whole blocks: see readNativeBlocks, writeNativeBlocks.
bool bypassNativeFileCache(int fd);
// Reads up to n bytes at the offset, the position unmoved; the count (short
// only at the end) or -1. A descriptor whose cache is bypassed takes buffers,
// offsets and counts in whole blocks; where the disk refuses them, the cache
// is used again.
int32_t readNativeBlocks(int fd, void* buffer, int32_t n, int64_t offset);
// Writes n bytes at the offset, the position unmoved, on the same terms; the
// count or -1.
int32_t writeNativeBlocks(int fd, const void* buffer, int32_t n, int64_t offset);
// Writes n bytes at the offset through the cache, whatever the descriptor's
// bypass (for the part of a block that ends a file); the count or -1.
int32_t writeNativeFileAt(int fd, const void* buffer, int32_t n, int64_t offset);

// Maps `size` bytes of the file read-only; the view, or null.
void* mapNativeFile(int fd, size_t size);
// Removes a view made by mapNativeFile.
void unmapNativeFile(void* view, size_t size);

} // namespace platform
