#pragma once
// The engine's byte stream: every reader and writer works on a File, whatever
// lies underneath. File also carries the one-character look-ahead and the
// character operations that the binary and text streams use.
#include <cstdint>

#include "halcyx/memory/RefCount.h"

namespace halcyx {

// Reference-counted byte stream with a one-byte look-ahead. Positions,
// lengths and counts are signed 32-bit; failures show as -1.
class File : public Object {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() override = default;

    // Class name ("File").
    WideString className() const override;

    // Sets the position; returns it, or -1 (-1 here: not seekable).
    virtual int32_t seek(int32_t position);
    // Seeks to tell() + offset.
    virtual int32_t seekRelative(int32_t offset);
    // Seeks to length() + offset.
    virtual int32_t seekFromEnd(int32_t offset);
    // Reads up to n bytes; returns the count (0 at the end) or -1.
    virtual int32_t read(void* buffer, int32_t n) = 0;
    // Writes n bytes; returns the count or -1.
    virtual int32_t write(const void* buffer, int32_t n) = 0;
    // Length in bytes.
    virtual int32_t length() = 0;
    // Current position.
    virtual int32_t tell() = 0;
    // Pushes pending data to the layer below; 0 on success, -1 on failure.
    virtual int32_t flush();
    // Cuts the file at the current position; 0, or -1 (-1 here: cannot).
    virtual int32_t truncate();
    // Pushes pending data down to the disk; 0 on success, -1 on failure (here: flush).
    virtual int32_t sync();

    // Copies n bytes from this file's position into the target at its position, both
    // moving on; between two native files inside the kernel, else straight out of the
    // bytes one side holds in memory (heldBytes, writeRoom), else through a buffer.
    // The count copied, short of n at this file's end or on a failure; -1 when a
    // failure came before any byte.
    int32_t copyBytesTo(File& target, int32_t n);
    // For copyBytesTo: the native descriptor that holds this file's bytes, standing at
    // this file's position with nothing pending in between; -1 when there is none (here).
    virtual int directDescriptor();
    // For copyBytesTo: up to n bytes of this file held in memory from its position on, their
    // count in `count`; null when there are none (here).
    virtual const uint8_t* heldBytes(int32_t n, int32_t& count);
    // For copyBytesTo: memory for up to n bytes that this file takes in at its position,
    // its size in `count`; null when there is none (here).
    virtual uint8_t* writeRoom(int32_t n, int32_t& count);
    // For copyBytesTo: the position moved on by n bytes that went through the
    // descriptor of directDescriptor, came from heldBytes or were put into writeRoom.
    virtual void movedDirectly(int32_t n);

    // Character layer. The operations above never look at the look-ahead;
    // whoever moves the position of a file that a stream reads clears it.

    // Clears the look-ahead and reads one byte; the byte (0-255) or -1.
    int32_t rawGetChar();
    // The next byte without consuming it; -1 at the end.
    int32_t peekChar();
    // The next byte, consumed; -1 at the end.
    int32_t getChar();
    // Drops the next byte.
    void skipChar();
    // Drops the current byte, then peeks at the following one.
    int32_t nextChar();
    // Reads up to n bytes, the pending look-ahead byte first; returns the count delivered.
    int32_t readBuffered(void* buffer, int32_t n);
    // Clears the look-ahead and writes one byte (nothing for -1); 0 or -1.
    int32_t putChar(int32_t c);
    // Empties the look-ahead (before moving the position under a stream).
    void clearLookAhead() { lookAhead_ = -1; }

protected:
    // Adds two positions with 32-bit wrap-around, as the file layer counts.
    static int32_t addPositions(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    // Subtracts b from a with the same wrap-around.
    static int32_t subtractPositions(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }

private:
    int32_t lookAhead_ = -1; // -1 empty, else a byte read but not yet delivered
};

// Formats printf-style (at most 2047 characters) and writes the text to the file;
// returns the write's result.
int32_t printToStream(File* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace halcyx
