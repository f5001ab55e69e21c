/*
 * Gives files their default behaviour: seeking and the optional services are refused or do nothing
 * until a subclass overrides them, while character reading and bulk copying are built on the
 * virtual read and write. The character methods share lookAhead_, one byte already read from the
 * file but not yet delivered, with -1 for none. readBuffered and copyBytesTo deliver that byte
 * before they read on.
 */
#include "halcyx/file/File.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/NativeFile.h"

namespace halcyx {

WideString File::className() const
{
    return WideString("File");
}

int32_t File::seek(int32_t)
{
    return -1;
}

int32_t File::seekRelative(int32_t offset)
{
    return seek(addPositions(tell(), offset));
}

int32_t File::seekFromEnd(int32_t offset)
{
    return seek(addPositions(length(), offset));
}

int32_t File::flush()
{
    return 0;
}

int32_t File::truncate()
{
    return -1;
}

int32_t File::sync()
{
    return flush();
}

int File::directDescriptor()
{
    return -1;
}

const uint8_t* File::heldBytes(int32_t, int32_t&)
{
    return nullptr;
}

uint8_t* File::writeRoom(int32_t, int32_t&)
{
    return nullptr;
}

void File::movedDirectly(int32_t)
{
}

int32_t File::copyBytesTo(File& target, int32_t n)
{
    if (n <= 0)
        return n == 0 ? 0 : -1;
    int32_t copied = 0;
    // A byte read ahead but not delivered comes first: the position stands past it.
    if (lookAhead_ != -1) {
        const auto byte = static_cast<uint8_t>(lookAhead_);
        lookAhead_ = -1;
        if (target.write(&byte, 1) != 1)
            return -1;
        copied = 1;
    }
    // The source is asked first and the target only if the source has a descriptor, since asking
    // can have effects: BufferedFile writes out its changes and empties its window.
    const int from = copied < n ? directDescriptor() : -1;
    const int to = from >= 0 ? target.directDescriptor() : -1;
    if (from >= 0 && to >= 0) {
        const int64_t moved = platform::copyNativeFileRange(from, to, n - copied);
        if (moved > 0) {
            movedDirectly(static_cast<int32_t>(moved));
            target.movedDirectly(static_cast<int32_t>(moved));
            copied += static_cast<int32_t>(moved);
        }
        return copied == 0 && moved < 0 ? -1 : copied;
    }
    constexpr int32_t block = 64 * 1024;
    std::unique_ptr<uint8_t[]> buffer;
    while (copied < n) {
        // Bytes one side holds in memory move without a copy in between.
        int32_t count = 0;
        // A non-null result must come with a count above 0, or the loop would repeat without
        // progress.
        if (const uint8_t* held = heldBytes(n - copied, count)) {
            const int32_t written = target.write(held, count);
            if (written > 0) {
                movedDirectly(written);
                copied += written;
            }
            if (written != count)
                return copied > 0 ? copied : -1;
            continue;
        }
        if (uint8_t* room = target.writeRoom(n - copied, count)) {
            const int32_t got = read(room, count);
            if (got <= 0)
                return got < 0 && copied == 0 ? -1 : copied;
            // read has already moved this file on, so only the target is told.
            target.movedDirectly(got);
            copied += got;
            continue;
        }
        if (!buffer)
            buffer = std::make_unique<uint8_t[]>(block);
        // For 150000 bytes, full reads take 65536, 65536 and 18928.
        const int32_t got = read(buffer.get(), std::min(n - copied, block));
        if (got <= 0)
            return got < 0 && copied == 0 ? -1 : copied;
        const int32_t written = target.write(buffer.get(), got);
        if (written > 0)
            copied += written;
        if (written != got)
            return copied > 0 ? copied : -1;
    }
    return copied;
}

int32_t File::rawGetChar()
{
    lookAhead_ = -1;
    uint8_t byte = 0;
    if (read(&byte, 1) != 1)
        return -1;
    return byte;
}

int32_t File::peekChar()
{
    // At the end of the file the -1 result also means nothing is held, so each peek there tries a
    // read again.
    if (lookAhead_ == -1)
        lookAhead_ = rawGetChar();
    return lookAhead_;
}

int32_t File::getChar()
{
    if (lookAhead_ != -1) {
        int32_t c = lookAhead_;
        lookAhead_ = -1;
        return c;
    }
    return rawGetChar();
}

void File::skipChar()
{
    if (lookAhead_ != -1)
        lookAhead_ = -1;
    else
        rawGetChar();
}

int32_t File::nextChar()
{
    // With 'a' held from "abc", this drops 'a' and returns 'b', which stays held for getChar.
    skipChar();
    lookAhead_ = rawGetChar();
    return lookAhead_;
}

int32_t File::readBuffered(void* buffer, int32_t n)
{
    // With no room in the buffer the pending byte stays where it is.
    if (lookAhead_ == -1 || n <= 0)
        return read(buffer, n);
    auto* bytes = static_cast<uint8_t*>(buffer);
    bytes[0] = static_cast<uint8_t>(lookAhead_);
    lookAhead_ = -1;
    int32_t more = read(bytes + 1, n - 1);
    // An error after the held byte still counts that byte: for n = 4, a further read of 2 gives 3
    // and one of -1 gives 1.
    return more == -1 ? 1 : 1 + more;
}

int32_t File::putChar(int32_t c)
{
    lookAhead_ = -1;
    // The end mark of getChar is accepted and ignored, not written as byte 255.
    if (c == -1)
        return 0;
    auto byte = static_cast<uint8_t>(c);
    return write(&byte, 1) == 1 ? 0 : -1;
}

int32_t printToStream(File* file, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    int count = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (count < 0)
        count = 0;
    // vsnprintf returns the untruncated length: a 3000-character text is cut to 2047, the room
    // left beside the terminator.
    if (count > static_cast<int>(sizeof text) - 1)
        count = static_cast<int>(sizeof text) - 1;
    return file->write(text, count);
}

} // namespace halcyx
