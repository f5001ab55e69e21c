#include "halcyx/format/TaggedHeader.h"

#include <cstdio>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace halcyx {

namespace {
constexpr int kMaxTagBytes = 500;
constexpr int kMaxVersionBytes = 4;

// Reads bytes into area until a 0 byte (a failed read counts as one), at most
// limit of them; returns the count before the 0 byte, or -1 when none came.
int readTerminated(BIStream& in, char* area, int limit)
{
    for (int i = 0; i < limit; ++i) {
        char c = in.readChar();
        if (c == 0)
            return i;
        area[i] = c;
    }
    return -1;
}

// The decimal value of a text: leading blanks, an optional sign, digits up to
// the first other character; 0 when there are none.
int32_t decimalValue(const char* text, int count)
{
    int i = 0;
    while (i < count && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < count && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int32_t value = 0;
    for (; i < count && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0'); // at most 4 digits: no overflow
    return negative ? -value : value;
}
} // namespace

void writeTaggedHeader(const TaggedHeader& header, BOStream& out)
{
    char digits[16];
    int count = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(header.version));
    const char zero = 0;
    out.write(header.tag.chars(), static_cast<int32_t>(header.tag.length()));
    out.write(&zero, 1);
    out.write(digits, count);
    out.write(&zero, 1);
}

void readTaggedHeader(TaggedHeader& header, BIStream& in)
{
    header.tag = String();
    header.version = 0;
    char area[kMaxTagBytes];
    int tagLength = readTerminated(in, area, kMaxTagBytes);
    if (tagLength <= 0)
        return;
    header.tag = String::fromBytes(area, static_cast<uint32_t>(tagLength));
    int versionLength = readTerminated(in, area, kMaxVersionBytes);
    if (versionLength >= 0)
        header.version = decimalValue(area, versionLength);
}

bool readKnownHeader(BIStream& in, const char* tag, int32_t oldest, int32_t newest, int32_t& version)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    version = header.version;
    return !in.failed() && header.tag == String(tag) && version >= oldest && version <= newest;
}

} // namespace halcyx
