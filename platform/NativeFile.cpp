#include "platform/NativeFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openNativeFile(const char* path, NativeOpenMode mode)
{
    // Without O_NONBLOCK the open of a FIFO waits for its other end, and no
    // signal ends that wait; what the open found is checked below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case NativeOpenMode::read:
        flags |= O_RDONLY;
        break;
    case NativeOpenMode::writeTruncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case NativeOpenMode::readWriteTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case NativeOpenMode::writeKeep:
        flags |= O_WRONLY | O_CREAT;
        break;
    case NativeOpenMode::append:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    int fd;
    do {
        fd = ::open(path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // Only a regular file is read: a folder, a FIFO, a socket or a device
    // fails as a missing file does. Output may also go to a character device
    // (/dev/null, a terminal).
    const bool writeOnly =
        mode == NativeOpenMode::writeTruncate || mode == NativeOpenMode::writeKeep || mode == NativeOpenMode::append;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (writeOnly && S_ISCHR(st.st_mode)))) {
        ::close(fd);
        return -1;
    }
    // Reads and writes of the file block as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void closeNativeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

int32_t readNativeFile(int fd, void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    ssize_t result;
    do {
        result = ::read(fd, buffer, static_cast<size_t>(n));
    } while (result < 0 && errno == EINTR);
    return result < 0 ? -1 : static_cast<int32_t>(result);
}

int32_t writeNativeFile(int fd, const void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    // A write may be cut short by a signal or a full pipe: go on until done.
    const char* bytes = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < n) {
        ssize_t result = ::write(fd, bytes + done, static_cast<size_t>(n - done));
        if (result < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (result == 0)
            break;
        done += static_cast<int32_t>(result);
    }
    return done;
}

int64_t seekNativeFile(int fd, int64_t offset, SeekOrigin origin)
{
    int whence = origin == SeekOrigin::start ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
    off_t result = ::lseek(fd, static_cast<off_t>(offset), whence);
    return result < 0 ? -1 : static_cast<int64_t>(result);
}

int64_t nativeFileLength(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int syncNativeFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : -1;
}

int setNativeFileLength(int fd, int64_t length)
{
    if (length < 0)
        return -1;
    int result;
    do {
        result = ::ftruncate(fd, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : -1;
}

int64_t copyNativeFileRange(int from, int to, int64_t n)
{
    if (n < 0)
        return -1;
    int64_t done = 0;
    // The kernel moves the bytes from page to page without a copy through this
    // process. Where it cannot (descriptors on two file systems, an appending
    // target, a file system without the call) or stops at once, reads and
    // writes take over: they tell the source's end from a failure.
    bool inKernel = true;
    while (inKernel && done < n) {
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(n - done), 0);
        if (moved > 0)
            done += moved;
        else if (moved == 0 || errno != EINTR)
            inKernel = false;
    }
    constexpr int32_t block = 64 * 1024;
    std::unique_ptr<char[]> buffer;
    while (done < n) {
        if (!buffer)
            buffer = std::make_unique<char[]>(block);
        const int32_t want = static_cast<int32_t>(std::min<int64_t>(n - done, block));
        const int32_t got = readNativeFile(from, buffer.get(), want);
        if (got <= 0)
            return got < 0 && done == 0 ? -1 : done;
        const int32_t written = writeNativeFile(to, buffer.get(), got);
        if (written > 0)
            done += written;
        if (written != got)
            return done > 0 ? done : -1;
    }
    return done;
}

namespace {

constexpr size_t largePageSize = 2 * 1024 * 1024;

} // namespace

void* allocateBlockMemory(size_t size)
{
    if (size == 0)
        return nullptr;
    // Mapped with a large page's room to spare, then cut to a large-page boundary.
    const size_t mapped = size + largePageSize;
    void* view = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (view == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(view);
    const uintptr_t aligned = (start + largePageSize - 1) & ~(uintptr_t(largePageSize) - 1);
    if (aligned > start)
        ::munmap(view, aligned - start);
    const uintptr_t end = aligned + size;
    if (start + mapped > end)
        ::munmap(reinterpret_cast<void*>(end), start + mapped - end);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseBlockMemory(void* memory, size_t size)
{
    if (memory != nullptr)
        ::munmap(memory, size);
}

bool bypassNativeFileCache(int fd)
{
    const int status = ::fcntl(fd, F_GETFL);
    return status != -1 && ::fcntl(fd, F_SETFL, status | O_DIRECT) == 0;
}

namespace {

// A refused transfer of whole blocks past the cache (a disk of larger
// sectors, a file system that takes the flag and not the transfer) is
// retried through the cache: true when the descriptor bypassed it.
bool useNativeFileCacheAgain(int fd)
{
    const int status = ::fcntl(fd, F_GETFL);
    return status != -1 && (status & O_DIRECT) != 0 && ::fcntl(fd, F_SETFL, status & ~O_DIRECT) == 0;
}

// Runs transfer(done) until n bytes have moved, the end comes (0, or a short
// read: a regular file reads short only at its end) or it fails.
template <class Transfer> int32_t allBlocks(int fd, int32_t n, bool reading, Transfer transfer)
{
    if (n < 0)
        return -1;
    int32_t done = 0;
    while (done < n) {
        const ssize_t result = transfer(done);
        if (result < 0) {
            if (errno == EINTR || (errno == EINVAL && useNativeFileCacheAgain(fd)))
                continue;
            return done > 0 ? done : -1;
        }
        const bool shortRead = reading && result < n - done;
        done += static_cast<int32_t>(result);
        if (result == 0 || shortRead)
            break;
    }
    return done;
}

} // namespace

int32_t readNativeBlocks(int fd, void* buffer, int32_t n, int64_t offset)
{
    char* bytes = static_cast<char*>(buffer);
    return allBlocks(fd, n, true, [&](int32_t done) {
        return ::pread(fd, bytes + done, static_cast<size_t>(n - done), static_cast<off_t>(offset + done));
    });
}

int32_t writeNativeBlocks(int fd, const void* buffer, int32_t n, int64_t offset)
{
    const char* bytes = static_cast<const char*>(buffer);
    return allBlocks(fd, n, false, [&](int32_t done) {
        return ::pwrite(fd, bytes + done, static_cast<size_t>(n - done), static_cast<off_t>(offset + done));
    });
}

int32_t writeNativeFileAt(int fd, const void* buffer, int32_t n, int64_t offset)
{
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1)
        return -1;
    const bool bypassed = (status & O_DIRECT) != 0;
    if (bypassed && ::fcntl(fd, F_SETFL, status & ~O_DIRECT) != 0)
        return -1;
    const int32_t written = writeNativeBlocks(fd, buffer, n, offset);
    if (bypassed)
        ::fcntl(fd, F_SETFL, status);
    return written;
}

void* mapNativeFile(int fd, size_t size)
{
    if (size == 0)
        return nullptr;
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    return view == MAP_FAILED ? nullptr : view;
}

void unmapNativeFile(void* view, size_t size)
{
    if (view)
        ::munmap(view, size);
}

} // namespace platform
