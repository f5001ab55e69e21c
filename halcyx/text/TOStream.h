#pragma once
// Text output over a File: characters, texts and numbers with field width,
// fill and base formatting. Numbers are written with '.' as the decimal point
// whatever the process locale is. Writes after a failure are refused.
#include <cstdint>

#include "halcyx/format/Stream.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/TextFormatFlags.h"

namespace halcyx {

class TOStream : public virtual Stream, public TextFormatFlags {
public:
    // No file: state Bad.
    TOStream();
    // Over a file, retained when addReference is set, else the caller's reference is taken over.
    TOStream(File* file, bool addReference);
    TOStream(const TOStream& other);
    TOStream& operator=(const TOStream& other);
    ~TOStream() override;

    // True when the state is clear, else adds Fail.
    bool prefix();
    // Width back to 0; empties the look-ahead when unit-buffered.
    void suffix();

    // One byte, no padding; a failure adds Fail and Bad.
    TOStream& put(char c);
    // n bytes, no padding; a short write adds Fail and Bad.
    TOStream& write(const void* buffer, int32_t n);
    // 8-bit text, padded to the width.
    TOStream& writeText(const char* text);
    // The 8-bit form of the text (up to its first character above 0xFF), padded.
    TOStream& writeWideString(const WideString& text);
    // printf "%ld" with the base, show-base and show-plus flags, padded.
    TOStream& writeInt(int32_t value);
    // printf "%lu" likewise.
    TOStream& writeUInt(uint32_t value);
    // printf "%g" ("%f", "%e") with the precision (at most 15), show-plus,
    // show-point and upper-case flags; the sign is the padding prefix.
    TOStream& writeDouble(double value);
    // Copies the other file's remaining bytes; a failed write adds Fail and stops.
    TOStream& copyFrom(File* other);
    // Empties the file's look-ahead.
    void sync();

    // Writes fill characters, prefix and text in the order the adjust flags
    // ask for, so that together they fill the width; then the suffix.
    TOStream& writePadded(const char* prefix, const char* text);
};

} // namespace halcyx
