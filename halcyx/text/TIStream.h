#pragma once
// Text input over a File: characters, lines and white-space separated tokens
// converted into numbers, strings and booleans. Numbers are read with '.' as
// the decimal point whatever the process locale is. Every operation first
// checks the state; a failed step only adds state bits.
#include <cstdint>

#include "halcyx/format/Stream.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/TextFormatFlags.h"

namespace halcyx {

class TIStream : public virtual Stream, public TextFormatFlags {
public:
    // No file: state Bad. Every constructor sets the skip-white-space flag.
    TIStream();
    // Over a file, retained when addReference is set, else the caller's reference is taken over.
    TIStream(File* file, bool addReference);
    TIStream(const TIStream& other);
    TIStream& operator=(const TIStream& other);
    ~TIStream() override;

    // Input prefix: noSkip (unformatted input) resets the count; a state that is not
    // clear adds Fail; formatted input skips white space first when the flag is set.
    bool prefix(bool noSkip);
    // Characters taken by the last unformatted input.
    int32_t lastCount() const { return count_; }

    // ---- Unformatted input.
    // The next character, or -1 with End added.
    int32_t get();
    // The next character; at the end End and Fail are added and out becomes 0xFF.
    TIStream& get(char& out);
    // Up to n bytes; fewer add End and Fail.
    TIStream& read(void* buffer, int32_t n);
    // The next character without taking it; -1 at the end or when the prefix fails.
    int32_t peek();
    // Up to size - 1 characters before the delimiter, 0-terminated. In line mode the
    // delimiter is taken and a carriage return before it dropped; otherwise it stays.
    TIStream& getLine(char* buffer, int32_t size, char delimiter = '\n', bool lineMode = true);
    // Copies characters into the other file up to the delimiter (left in the input) or the end.
    TIStream& getUntil(File* other, char delimiter);
    // Steps back over the last character taken; Fail when impossible or for the byte 0xFF.
    TIStream& unget(char c);
    // Empties the file's look-ahead.
    void sync();

    // ---- Formatted input (white space skipped first while the skip flag is set).
    // The next character; at the end End and Bad are added and out stays.
    TIStream& readChar(char& out);
    // Integers in the base of the flags, or as the token says ("0x1A", "017").
    TIStream& readInt(int32_t& out);
    // As readInt; an out-of-range value adds Fail.
    TIStream& readLong(int32_t& out);
    // Clamped to -32768..32767 with Fail.
    TIStream& readShort(int16_t& out);
    // 0xFFFF with Fail above 0xFFFF; negative texts keep their low 16 bits.
    TIStream& readUShort(uint16_t& out);
    // 0xFFFFFFFF with Fail on overflow; negative texts wrap around.
    TIStream& readUInt(uint32_t& out);
    TIStream& readULong(uint32_t& out);
    // Decimal numbers with optional fraction and exponent; an empty token leaves out unchanged.
    TIStream& readFloat(float& out);
    TIStream& readDouble(double& out);
    TIStream& readLongDouble(long double& out);
    // A token up to white space (taken), or between double quotes; at most width - 1 characters.
    TIStream& readString(String& out);
    TIStream& readWideString(WideString& out);
    // "true" or "false" in any case; any other token leaves out unchanged.
    TIStream& readBool(bool& out);
    // Copies every remaining character into the other file.
    TIStream& copyTo(File* other);
    // Takes white-space characters; reaching the end adds End.
    TIStream& skipWhite();

private:
    // Collects an integer token (at most 15 characters) into buffer; returns its base
    // (0 = decimal) and, through digitsAt, where its digits start.
    int readIntegerToken(char* buffer, int& digitsAt);
    // Reads an integer token as the C conversions to a 32-bit signed (unsigned)
    // long would: clamped, with overflow telling whether it was.
    int32_t readSigned32(bool& overflow);
    uint32_t readUnsigned32(bool& overflow);
    // Collects a number token of at most size characters into buffer; returns its length.
    int32_t readNumberToken(char* buffer, int32_t size);
    // The token's characters as a string (readString and readWideString).
    bool readToken(String& out);
    // The double of a number token, or false when it is empty.
    bool readNumber(double& value, int32_t size);
    // Puts the last count characters taken back into the input (one more when a
    // character waits in the look-ahead); false when the file cannot step back.
    bool giveBack(int32_t count, bool lookAheadPending);
    // Clears state bits (the base offers no such operation).
    void clearState(uint32_t bits);

    int32_t count_ = 0;
    bool lineMode_ = false;
};

} // namespace halcyx
